/*
 * Turns an RGB pixel buffer into a complete PNG in memory and writes it to a file. encodePng lays
 * the rows out with their filter bytes, zlibCompress packs them, and appendChunk wraps each part
 * with its length and checksum. Inside the compressor, literals and matches pass through
 * BitWriter, which keeps a partly filled byte between calls, so the order of the calls is the
 * order of the bits in the stream.
 */
#include "host/render/png_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

RgbImage::RgbImage(int width, int height, uint32_t fill)
    : width(std::max(width, 0)), height(std::max(height, 0)) {
    // Negative sizes were clamped to 0 in the members. The parameters of the same names still hold
    // the raw values, so this-> is needed to avoid a huge size.
    pixels.resize((size_t)this->width * (size_t)this->height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = (uint8_t)(fill >> 16);
        pixels[i + 1] = (uint8_t)(fill >> 8);
        pixels[i + 2] = (uint8_t)fill;
    }
}

// Colours are 0xRRGGBB and the top byte is ignored. Points outside the picture are dropped, so
// drawing code may run over the edges.
void RgbImage::set(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 3];
    p[0] = (uint8_t)(rgb >> 16);
    p[1] = (uint8_t)(rgb >> 8);
    p[2] = (uint8_t)rgb;
}

// Outside the picture the answer is 0, which cannot be told from a black pixel.
uint32_t RgbImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 3];
    return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
}

// Table-driven CRC-32, low bit first. Passing an earlier result as crc continues it over more
// data, because the inversion at the start undoes the one at the end.
uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Both sums are reduced at every byte, so they never overflow. The single byte 97 makes a and b
// both 98 and the result 0x00620062; no data gives 1.
uint32_t adler32Of(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

namespace {

// Deflate writes bits least significant first; Huffman codes go in most
// significant bit first, so they are reversed on the way in.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out(out) {}

    // Fills the current byte from its low end: after bits(1, 1) and bits(1, 2) it holds binary
    // 011, with three bits used.
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            current |= ((value >> i) & 1) << filled;
            if (++filled == 8) flushByte();
        }
    }
    // Symbol 0 has the 8-bit code 00110000, which is turned round to 00001100 so that its top bit
    // is written first.
    void code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> (length - 1 - i)) & 1) << i;
        bits(reversed, length);
    }
    // Must be called once after the last code, or up to seven bits stay behind; the unused high
    // bits of the last byte are zero.
    void finish() {
        if (filled > 0) flushByte();
    }

private:
    void flushByte() {
        out.push_back((uint8_t)current);
        current = 0;
        filled = 0;
    }
    std::vector<uint8_t>& out;
    uint32_t current = 0;
    int filled = 0;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void literalLengthCode(BitWriter& out, int symbol) {
    // The four ranges have 8, 9, 7 and 8 bits. Symbols below 256 are plain bytes, 256 ends the
    // block and those from 257 stand for match lengths.
    if (symbol < 144) {
        out.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        out.code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        out.code(symbol - 256, 7);
    } else {
        out.code(0xC0 + (symbol - 280), 8);
    }
}

// Each length or distance is sent as the index of the largest base not above it, plus the
// remainder in that entry's number of extra bits.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the searches would run off the
// tables. Length 100 takes base 99 at index 22, so symbol 279 and a remainder of 1 in 4 bits;
// distance 1000 takes base 769 at index 19 and 231 in 8 bits.
void match(BitWriter& out, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    literalLengthCode(out, 257 + l);
    out.bits((uint32_t)(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    out.code((uint32_t)d, 5);
    out.bits((uint32_t)(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    uint32_t length = (uint32_t)body.size();
    for (int i = 3; i >= 0; --i) png.push_back((uint8_t)(length >> (8 * i)));
    // An index, not a pointer, because the inserts below may move the buffer. The checksum covers
    // the type and the body but not the length.
    size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    uint32_t crc = crc32Of(&png[typeAt], 4 + body.size());
    for (int i = 3; i >= 0; --i) png.push_back((uint8_t)(crc >> (8 * i)));
}

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back((uint8_t)(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data,
                                  const std::vector<size_t>& distances) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    BitWriter bits(out);
    bits.bits(1, 1);  // the last block
    bits.bits(1, 2);  // fixed Huffman codes
    size_t i = 0;
    while (i < data.size()) {
        size_t bestLength = 0, bestDistance = 0;
        for (size_t distance : distances) {
            // Distances reaching before the start of the data or beyond the window are passed
            // over.
            if (distance == 0 || distance > 32768 || distance > i) continue;
            size_t length = 0;
            // The match may run past its own source: at distance 3 a run of equal pixels keeps
            // matching bytes it has just produced, up to 258 at a time.
            while (length < 258 && i + length < data.size() &&
                   data[i + length] == data[i + length - distance])
                ++length;
            // On a tie the distance listed first stays.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        // Deflate has no match shorter than 3 bytes, so anything less goes out as one literal.
        if (bestLength >= 3) {
            match(bits, (int)bestLength, (int)bestDistance);
            i += bestLength;
        } else {
            literalLengthCode(bits, data[i]);
            ++i;
        }
    }
    literalLengthCode(bits, 256);  // end of block
    bits.finish();
    // The checksum is of the uncompressed data and starts on a whole byte, so finish has to come
    // first. Empty data gives 78 01 03 00 00 00 00 01.
    putBig32(out, adler32Of(data.data(), data.size()));
    return out;
}

std::vector<uint8_t> encodePng(const RgbImage& image) {
    // Each row starts with its filter type, 0 (none).
    size_t stride = (size_t)image.width * 3 + 1;
    std::vector<uint8_t> rows;
    rows.reserve(stride * (size_t)image.height);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        auto begin = image.pixels.begin() + (std::ptrdiff_t)((size_t)y * (size_t)image.width * 3);
        rows.insert(rows.end(), begin, begin + (std::ptrdiff_t)(image.width * 3));
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, (uint32_t)image.width);
    putBig32(header, (uint32_t)image.height);
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    appendChunk(png, "IHDR", header);
    // The same pixel one row up lies stride bytes back, filter byte included: 301 for a width of
    // 100. Beyond a width of 10922 that exceeds the window and only the previous pixel is tried.
    appendChunk(png, "IDAT", zlibCompress(rows, {3, stride}));
    appendChunk(png, "IEND", {});
    return png;
}

bool writePngFile(const std::string& path, const RgbImage& image, std::string& error) {
    std::vector<uint8_t> png = encodePng(image);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create '" + path + "': " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that it runs even after a short write; it also reports failures that
    // only show when buffered data is flushed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(errno);
    return ok;
}
