// The PNG encoder: its checksums, both zlib streams and the chunks of the
// file, checked against their definitions (and against zlib itself where the
// build has it).
#include "common/png_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/zlib_stream.h"

#ifdef VORNAK_TEST_HAS_ZLIB
#include <zlib.h>
#endif

namespace {

// Assembles a big-endian value: bytes 0, 0, 0, 7 give 7. The casts come before the shifts because
// a byte promotes to int, and a value of 128 or more shifted by 24 would not fit one. Indexing is
// unchecked, so callers must know that at + 3 lies inside the vector.
uint32_t big32(const std::vector<uint8_t>& bytes, size_t at) {
    return ((uint32_t)bytes[at] << 24) | ((uint32_t)bytes[at + 1] << 16) |
           ((uint32_t)bytes[at + 2] << 8) | bytes[at + 3];
}

// The tests that loop over this table cover a new compression mode as soon as it is added here.
constexpr PngCompression kCompressions[] = {PngCompression::stored, PngCompression::runsAndRows};

// The digits 1 to 9 are the customary check input for CRC-32. For Adler-32 the low half is 1 plus
// the byte sum, 1 + 477 = 478 = 0x01DE, and the high half adds up the nine running sums, 2334 =
// 0x091E. With no bytes the low half keeps its start value 1.
TEST(PngEncoder, ChecksumsMatchTheirDefinitions) {
    const char* text = "123456789";
    EXPECT_EQ(crc32Of((const uint8_t*)text, 9), 0xCBF43926u);
    EXPECT_EQ(adler32Of((const uint8_t*)text, 9), 0x091E01DEu);
    EXPECT_EQ(adler32Of(nullptr, 0), 1u);
}

TEST(RgbImage, KeepsPixelsInsideAndIgnoresOthers) {
    RgbImage image(4, 2, 0x123456);
    EXPECT_EQ(image.pixels.size(), 4u * 2u * 3u);
    EXPECT_EQ(image.at(3, 1), 0x123456u);
    image.set(1, 0, 0xABCDEF);
    EXPECT_EQ(image.at(1, 0), 0xABCDEFu);
    // Pixel (1, 0) starts at byte 3, since a pixel takes three bytes, and red comes first.
    EXPECT_EQ((std::vector<uint8_t>(image.pixels.begin() + 3, image.pixels.begin() + 6)),
              (std::vector<uint8_t>{0xAB, 0xCD, 0xEF}));
    image.set(4, 0, 0xFFFFFF);
    image.set(0, -1, 0xFFFFFF);
    // Column 4 is one past the row. An index worked out without a column check would land on pixel
    // (0, 1) and read 0x123456 instead of 0.
    EXPECT_EQ(image.at(4, 0), 0u);
    EXPECT_EQ(image.at(-1, 0), 0u);
    EXPECT_EQ(RgbImage(-3, 5).pixels.size(), 0u);
}

// Walks the chunks: each with a correct CRC, IHDR first, IEND last.
TEST(PngEncoder, FileIsWellFormed) {
    // Width and height differ so that swapping them in IHDR shows up below.
    RgbImage image(7, 3, 0x102030);
    image.set(2, 1, 0xFF0000);
    image.set(99, 1, 0xFFFFFF);  // outside: ignored
    for (PngCompression compression : kCompressions) {
        SCOPED_TRACE((int)compression);
        std::vector<uint8_t> png = encodePng(image, compression);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        std::vector<std::string> types;
        size_t at = 8;
        // A chunk costs 12 bytes besides its data: length, type and CRC, four each. This condition
        // keeps the length and type readable, and the assertion on the length then keeps the data
        // and CRC inside the file.
        while (at + 12 <= png.size()) {
            uint32_t length = big32(png, at);
            ASSERT_LE(at + 12 + length, png.size());
            types.emplace_back((const char*)&png[at + 4], 4);
            // The CRC covers type and data but not the length field, hence the start at at + 4 and
            // the count 4 + length.
            EXPECT_EQ(big32(png, at + 8 + length), crc32Of(&png[at + 4], 4 + length))
                << types.back();
            if (types.back() == "IHDR") {
                EXPECT_EQ(big32(png, at + 8), 7u);
                EXPECT_EQ(big32(png, at + 12), 3u);
                EXPECT_EQ(png[at + 16], 8);  // bit depth
                EXPECT_EQ(png[at + 17], 2);  // RGB
            }
            at += 12 + length;
        }
        // Ending exactly at the size rules out stray bytes after the last chunk.
        EXPECT_EQ(at, png.size());
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
}

// Stored blocks as RFC 1951 lays them out: a header byte (1 on the last
// block), the length and its complement, the bytes; empty data is one empty
// last block; 65535 bytes at most per block.
TEST(ZlibStream, StoredBlocksFollowTheirLayout) {
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    const uint32_t adler = adler32Of(abc.data(), abc.size());
    // The length 3 is little-endian with complement 0xFFFC, while the closing Adler-32 is
    // big-endian.
    EXPECT_EQ(zlibStore(abc), (std::vector<uint8_t>{0x78, 0x01, 1, 3, 0, 0xFC, 0xFF, 'a', 'b', 'c',
                                                    (uint8_t)(adler >> 24), (uint8_t)(adler >> 16),
                                                    (uint8_t)(adler >> 8), (uint8_t)adler}));
    EXPECT_EQ(zlibStore({}), (std::vector<uint8_t>{0x78, 0x01, 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 1}));

    const std::vector<uint8_t> large(65535 + 10, 0x5A);
    const std::vector<uint8_t> stored = zlibStore(large);
    // Two blocks: 2 header bytes, 5 + 65535, 5 + 10, and 4 for the checksum. The second block
    // header therefore starts at 7 + 65535, and its complement of 10 is 0xFFF5.
    ASSERT_EQ(stored.size(), 2 + 5 + 65535 + 5 + 10 + 4u);
    EXPECT_EQ((std::vector<uint8_t>(stored.begin() + 2, stored.begin() + 7)),
              (std::vector<uint8_t>{0, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(stored.begin() + 7 + 65535, stored.begin() + 12 + 65535)),
              (std::vector<uint8_t>{1, 10, 0, 0xF5, 0xFF}));
}

#ifdef VORNAK_TEST_HAS_ZLIB
// The 16 spare bytes let output that is slightly too long come back and fail the caller's
// comparison, instead of ending as a full buffer. uncompress replaces length with the count really
// written.
std::vector<uint8_t> inflated(const std::vector<uint8_t>& compressed, size_t expectedSize) {
    std::vector<uint8_t> back(expectedSize + 16);
    uLongf length = (uLongf)back.size();
    EXPECT_EQ(uncompress(back.data(), &length, compressed.data(), (uLong)compressed.size()), Z_OK);
    back.resize(length);
    return back;
}

// zlib inflates what the encoder wrote back to the bytes given: runs, row
// repeats, long matches and literals of every value.
TEST(ZlibStream, StreamsInflateToTheData) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 256; ++i) data.push_back((uint8_t)i);
    data.insert(data.end(), 1000, 7);
    for (int row = 0; row < 40; ++row)
        for (int i = 0; i < 97; ++i) data.push_back((uint8_t)(i * 13 + (row % 3)));
    uint32_t state = 5;
    for (int i = 0; i < 3000; ++i) {
        // The unsigned product wraps by definition, so the bytes are the same on each run. The top
        // byte is taken because the low bits of such a generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        data.push_back((uint8_t)(state >> 24));
    }
    // 32768 is the farthest distance DEFLATE can express and exceeds the 8136 bytes here, so
    // nothing can match that far back. The empty list offers no distance at all.
    for (std::vector<size_t> distances : {std::vector<size_t>{1}, {3, 97}, {3, 32768}, {}}) {
        std::vector<uint8_t> compressed = zlibCompress(data, distances);
        EXPECT_EQ(inflated(compressed, data.size()), data);
        if (!distances.empty() && distances[0] == 1) {
            EXPECT_LT(compressed.size(), data.size());
        }
    }
    std::vector<uint8_t> large = data;
    while (large.size() < 3 * 65535) large.insert(large.end(), data.begin(), data.end());
    // 25 copies make 203400 bytes, which need four stored blocks.
    EXPECT_EQ(inflated(zlibStore(large), large.size()), large);
}

// The image data of the file is the rows, each after its filter byte 0.
TEST(PngEncoder, ImageDataInflatesToTheRows) {
    RgbImage image(5, 4, 0x0A0B0C);
    image.set(4, 3, 0x010203);
    std::vector<uint8_t> rows;
    for (int y = 0; y < 4; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 5; ++x)
            for (int shift : {16, 8, 0}) rows.push_back((uint8_t)(image.at(x, y) >> shift));
    }
    for (PngCompression compression : kCompressions) {
        SCOPED_TRACE((int)compression);
        std::vector<uint8_t> png = encodePng(image, compression);
        // The IHDR chunk is 12 bytes of framing around 13 of data, which puts IDAT at 33; its data
        // begins 8 bytes later, after length and type.
        const size_t idat = 8 + 12 + 13;  // after the signature and IHDR
        ASSERT_EQ(std::string((const char*)&png[idat + 4], 4), "IDAT");
        const uint32_t length = big32(png, idat);
        EXPECT_EQ(
            inflated(std::vector<uint8_t>(png.begin() + idat + 8, png.begin() + idat + 8 + length),
                     rows.size()),
            rows);
    }
}
#endif

TEST(PngEncoder, WritesTheFileOrSaysWhyNot) {
    RgbImage image(3, 2, 0x445566);
    const std::string path = "vornak_png_encoder_test.png";
    std::string error;
    ASSERT_TRUE(writePngFile(path, image, PngCompression::runsAndRows, error)) << error;
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer must exceed the file size, or the read would be cut short and the comparison
    // fail.
    std::vector<uint8_t> written(4096);
    written.resize(std::fread(written.data(), 1, written.size(), file));
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(written, encodePng(image, PngCompression::runsAndRows));

    // Relies on the working directory having no folder of this name.
    EXPECT_FALSE(writePngFile("no-such-folder/x.png", image, PngCompression::stored, error));
    EXPECT_NE(error.find("no-such-folder/x.png"), std::string::npos) << error;
}

}  // namespace
