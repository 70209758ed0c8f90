// The bitmap reader takes the formats the resources use and refuses
// malformed data without reading past it.
#include "gui/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& o, unsigned v) {
    o.push_back((uint8_t)v);
    o.push_back((uint8_t)(v >> 8));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12, the byte order of BMP fields.
void put32(std::vector<uint8_t>& o, uint32_t v) {
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}

// A 3 x 2 image: bottom-up (height 2) or top-down (-2), 24 or 8 bits.
std::vector<uint8_t> makeBmp(int bits, int32_t height) {
    std::vector<uint8_t> pixels, palette;
    // Rows in display order, top row first, each colour as 0xRRGGBB.
    const uint32_t rows[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
    if (bits == 8) {
        // One palette entry per pixel, stored blue, green, red, zero. Pixel (x, row) can then use
        // row * 3 + x as its index.
        for (int i = 0; i < 6; ++i) {
            const uint32_t c = rows[i / 3][i % 3];
            palette.insert(palette.end(), {(uint8_t)c, (uint8_t)(c >> 8), (uint8_t)(c >> 16), 0});
        }
    }
    // Each row is padded to a multiple of four bytes: 9 become 12 at 24 bits, 3 become 4 at 8
    // bits. Testing the total size is enough, because the row before already ended on such a
    // multiple.
    for (int r = 0; r < 2; ++r) {
        // With height 2 the bottom row, starting with white, is written first; with -2 the top row
        // is.
        const int row = height > 0 ? 1 - r : r;  // file order
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = rows[row][x];
            if (bits == 24)
                pixels.insert(pixels.end(), {(uint8_t)c, (uint8_t)(c >> 8), (uint8_t)(c >> 16)});
            else
                pixels.push_back((uint8_t)(row * 3 + x));
        }
        while (pixels.size() % 4) pixels.push_back(0);
    }
    std::vector<uint8_t> o{'B', 'M'};
    // File header, info header and palette come before the pixels: 54 bytes at 24 bits, 78 at 8
    // bits with its six entries of four bytes.
    const uint32_t offset = 14 + 40 + (uint32_t)palette.size();
    put32(o, offset + (uint32_t)pixels.size());
    put32(o, 0);
    put32(o, offset);
    // The info header starts here, at byte 14. The offsets patched in RefusesMalformedData count
    // on this field order: width at 18, height at 22, compression at 30.
    put32(o, 40);
    put32(o, 3);
    put32(o, (uint32_t)height);
    put16(o, 1);
    put16(o, (unsigned)bits);
    put32(o, 0);
    put32(o, (uint32_t)pixels.size());
    put32(o, 0);
    put32(o, 0);
    // Zero here would mean a full palette of 256 at 8 bits, while the file holds only six entries.
    put32(o, bits == 8 ? 6 : 0);
    put32(o, 0);
    o.insert(o.end(), palette.begin(), palette.end());
    o.insert(o.end(), pixels.begin(), pixels.end());
    return o;
}

TEST(BmpDecoder, ReadsTrueColourAndPaletteImagesEitherWayUp) {
    // All four variants describe the same picture, so one set of expected pixels serves them all.
    for (int bits : {24, 8})
        for (int32_t height : {2, -2}) {
            const auto file = makeBmp(bits, height);
            PixelSurface s;
            ASSERT_TRUE(decodeBmpFile(file.data(), file.size(), s)) << bits << " " << height;
            EXPECT_EQ(s.width(), 3);
            EXPECT_EQ(s.height(), 2);
            EXPECT_EQ(s.pixel(0, 0), 0xFFFF0000u);
            // Blue at this end and red at the other would show up swapped colour bytes.
            EXPECT_EQ(s.pixel(2, 0), 0xFF0000FFu);
            EXPECT_EQ(s.pixel(0, 1), 0xFFFFFFFFu);
            EXPECT_EQ(s.pixel(2, 1), 0xFF808080u);
            // The same without the file header, as a Windows resource holds it.
            PixelSurface d;
            // Without the file header there is no pixel offset to read, so the start must follow
            // from the header and palette: byte 40 at 24 bits, byte 64 at 8 bits.
            ASSERT_TRUE(decodeDib(file.data() + 14, file.size() - 14, d));
            EXPECT_EQ(d.pixel(1, 0), 0xFF00FF00u);
        }
}

// good with the 32-bit field at offset at replaced.
std::vector<uint8_t> patched(const std::vector<uint8_t>& good, size_t at, uint32_t value) {
    std::vector<uint8_t> f(good);
    // Written low byte first like put32; at() throws if a test names an offset outside the file.
    for (size_t i = 0; i < 4; ++i) f.at(at + i) = (uint8_t)(value >> (8 * i));
    return f;
}

TEST(BmpDecoder, RefusesMalformedData) {
    // Each bad file differs from this valid one in a single respect, so a wrongly accepted file
    // points to the check concerned.
    const auto good = makeBmp(24, 2);
    auto with = [&](size_t at, uint32_t value) { return patched(good, at, value); };
    // The height 0x80000000 is the most negative 32-bit value, which has no positive counterpart
    // to serve as a row count.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 30),  // header cut
        std::vector<uint8_t>(good.begin(), good.end() - 1),     // pixels cut
        with(18, 0),                                            // width 0
        with(18, 0x7FFFFFFF),                                   // absurd width
        with(22, 0x80000000),                                   // absurd height
        with(30, 1),                                            // RLE compression
        with(10, 0xFFFFFFF0),                                   // pixel offset past the end
        with(14, 0xFFFFFF00),                                   // header size past the end
    };
    auto notBm = good;
    notBm[0] = 'X';
    bad.push_back(notBm);
    for (size_t i = 0; i < bad.size(); ++i) {
        // The surface starts with a marker colour, so a decoder that writes to it before refusing
        // the file is noticed.
        PixelSurface s(1, 1, 0xFF123456u);
        EXPECT_FALSE(decodeBmpFile(bad[i].data(), bad[i].size(), s)) << i;
        EXPECT_EQ(s.pixel(0, 0), 0xFF123456u) << i;  // untouched
    }
    PixelSurface s;
    // A null pointer is refused even when the size claims 100 bytes.
    EXPECT_FALSE(decodeDib(nullptr, 100, s));
    EXPECT_FALSE(decodeBmpFile(nullptr, 100, s));
}

}  // namespace
