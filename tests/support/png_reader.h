// Reads a PNG file into a pixel surface, for the tests that compare a
// drawing with a committed reference picture: 8-bit RGB or RGBA, not
// interlaced, any row filters, the data inflated here (stored, fixed and
// dynamic Huffman blocks), so that no library is needed on either platform.
// Answers false for anything else or anything malformed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/pixel_surface.h"

namespace pngreader {

// Walks a byte buffer bit by bit, lowest bit of each byte first. It keeps only a reference, so the
// buffer must outlive the reader.
class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& bytes) : data(bytes) {}
    // The next count bits, least significant first; -1 past the end.
    int bits(int count) {
        // A count of 0 gives 0 without reading, even at the end of the data; length and distance
        // codes without extra bits rely on this.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (position >= data.size() * 8) return -1;
            value |= ((data[position / 8] >> (position % 8)) & 1) << i;
            ++position;
        }
        return value;
    }
    // Rounds up to a byte boundary: position 10 becomes 16, and 16 stays 16.
    void toByte() { position = (position + 7) / 8 * 8; }
    size_t bytePosition() const { return position / 8; }
    void skipBytes(size_t n) { position += n * 8; }

private:
    const std::vector<uint8_t>& data;
    size_t position = 0;
};

// A canonical Huffman code from code lengths.
struct Huffman {
    // counts[l] is the number of codes of l bits; symbols lists the used symbols by code length,
    // then by value.
    std::vector<int> counts, symbols;
    explicit Huffman(const std::vector<int>& lengths) : counts(16, 0) {
        for (int l : lengths) ++counts[(size_t)l];
        // Length 0 means the symbol has no code. Clearing the count makes the 1-bit symbols start
        // at offset 0.
        counts[0] = 0;
        std::vector<int> offsets(16, 0);
        for (int l = 1; l < 16; ++l)
            offsets[(size_t)l] = offsets[(size_t)l - 1] + counts[(size_t)l - 1];
        symbols.assign(lengths.size(), 0);
        // Lengths {2, 1, 0, 2} give offsets 0 and 1 for lengths 1 and 2, so symbols begins 1, 0,
        // 3.
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s]) symbols[(size_t)offsets[(size_t)lengths[s]]++] = (int)s;
    }
    // Lengthens the code by a bit at a time; first is the lowest code of the current length and
    // index the number of symbols with shorter codes. With the lengths {2, 1, 0, 2}, bits 1, 1
    // pass length 1, then give code 3 with first 2 and index 1: symbols[2], which is 3. Answers -1
    // at the end of the data or when no code matches.
    int decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int l = 1; l < 16; ++l) {
            const int bit = in.bits(1);
            if (bit < 0) return -1;
            code |= bit;
            const int count = counts[(size_t)l];
            if (code - count < first) return symbols[(size_t)(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
};

// Decodes one block's symbols up to its end mark, 256, and appends to out. The output of earlier
// blocks must still be there, since a copy may reach back into it.
inline bool inflateBlock(BitReader& in, const Huffman& lengths, const Huffman& distances,
                         std::vector<uint8_t>& out) {
    static const int lengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distanceBase[] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
        const int symbol = lengths.decode(in);
        if (symbol < 0) return false;
        if (symbol < 256) {
            out.push_back((uint8_t)symbol);
        } else if (symbol == 256) {
            return true;
        } else {
            const int l = symbol - 257;
            // The fixed code also has symbols 286 and 287, which stand for no length.
            if (l >= 29) return false;
            // The stream's order is length extra bits, distance symbol, distance extra bits;
            // reading them otherwise would lose the place.
            const int extra = in.bits(lengthExtra[l]);
            const int d = distances.decode(in);
            if (extra < 0 || d < 0 || d >= 30) return false;
            const int dExtra = in.bits(distanceExtra[d]);
            if (dExtra < 0) return false;
            // Symbol 266 gives l = 9, base 13 and one extra bit, so a length of 13 or 14.
            const size_t length = (size_t)(lengthBase[l] + extra);
            const size_t distance = (size_t)(distanceBase[d] + dExtra);
            if (distance > out.size()) return false;
            // Byte by byte because the copy may overlap its own output: distance 2 and length 5
            // after "ab" append "ababa".
            for (size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
}

// A zlib stream's data (the two header bytes skipped, the checksum unread).
inline bool inflateZlib(const std::vector<uint8_t>& stream, std::vector<uint8_t>& out) {
    if (stream.size() < 2) return false;
    const std::vector<uint8_t> data(stream.begin() + 2, stream.end());
    BitReader in(data);
    for (;;) {
        const int last = in.bits(1), type = in.bits(2);
        if (last < 0 || type < 0) return false;
        if (type == 0) {
            // A stored block's length starts at the next whole byte, low byte first; its header
            // takes 4 bytes.
            in.toByte();
            const size_t at = in.bytePosition();
            if (at + 4 > data.size()) return false;
            const size_t length = (size_t)(data[at] | data[at + 1] << 8);
            if (at + 4 + length > data.size()) return false;
            out.insert(out.end(), data.begin() + (long)at + 4,
                       data.begin() + (long)(at + 4 + length));
            in.skipBytes(4 + length);
        } else if (type == 1) {
            // All 288 lengths are needed, even for the symbols never valid in data, because the
            // codes are numbered from the counts.
            std::vector<int> fixed(288, 8);
            for (int s = 144; s < 256; ++s) fixed[(size_t)s] = 9;
            for (int s = 256; s < 280; ++s) fixed[(size_t)s] = 7;
            if (!inflateBlock(in, Huffman(fixed), Huffman(std::vector<int>(30, 5)), out))
                return false;
        } else if (type == 2) {
            const int literals = in.bits(5) + 257, distances = in.bits(5) + 1,
                      codeLengths = in.bits(4) + 4;
            // A failed read of -1 makes each sum one less than its minimum, such as 256 literals,
            // and so is caught here.
            if (literals < 257 || distances < 1 || codeLengths < 4) return false;
            static const int order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};
            // The lengths arrive in the order of the table below; those not sent stay 0, meaning
            // unused.
            std::vector<int> lengthOfCode(19, 0);
            for (int i = 0; i < codeLengths; ++i) lengthOfCode[(size_t)order[i]] = in.bits(3);
            const Huffman codes(lengthOfCode);
            // Literal and distance lengths form one sequence, as a repeat may run across the
            // border between them.
            std::vector<int> lengths;
            while ((int)lengths.size() < literals + distances) {
                const int symbol = codes.decode(in);
                if (symbol < 0) return false;
                if (symbol < 16) {
                    lengths.push_back(symbol);
                    continue;
                }
                // 16 repeats the previous length, so it cannot come first; 17 and 18 write shorter
                // and longer runs of zeros.
                int repeat = 0, value = 0;
                if (symbol == 16) {
                    if (lengths.empty()) return false;
                    value = lengths.back();
                    repeat = 3 + in.bits(2);
                } else if (symbol == 17) {
                    repeat = 3 + in.bits(3);
                } else {
                    repeat = 11 + in.bits(7);
                }
                lengths.insert(lengths.end(), (size_t)repeat, value);
            }
            // The last repeat can overshoot the announced total, which makes the block malformed.
            if ((int)lengths.size() != literals + distances) return false;
            const Huffman literalCode(
                std::vector<int>(lengths.begin(), lengths.begin() + literals));
            const Huffman distanceCode(std::vector<int>(lengths.begin() + literals, lengths.end()));
            if (!inflateBlock(in, literalCode, distanceCode, out)) return false;
        } else {
            return false;
        }
        if (last) return true;
    }
}

inline uint32_t bigEndian(const uint8_t* p) {
    // Widened before the shift, since a top byte of 128 or more would not fit a signed int.
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

}  // namespace pngreader

// Gathers the compressed chunks, inflates them, then undoes each row's filter. The surface is
// replaced only once enough data is there, but an unknown filter in a later row answers false with
// the rows above already drawn.
inline bool readPng(const std::string& path, PixelSurface& out) {
    using namespace pngreader;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // A file that cannot be opened reads as empty and ends here.
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return false;
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<uint8_t> compressed;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = bigEndian(&bytes[at]);
        // The 12 bytes are the length, type and checksum fields. The loop condition keeps this
        // subtraction from wrapping.
        if (length > bytes.size() - at - 12) return false;
        const std::string type(bytes.begin() + (long)at + 4, bytes.begin() + (long)at + 8);
        const uint8_t* body = &bytes[at + 8];
        if (type == "IHDR" && length >= 13) {
            width = bigEndian(body);
            height = bigEndian(body + 4);
            if (body[8] != 8 || body[12] != 0) return false;  // 8 bits, no interlace
            // Other colour types leave 0 channels, which is refused after the loop.
            channels = body[9] == 2 ? 3 : (body[9] == 6 ? 4 : 0);
        } else if (type == "IDAT") {
            // The chunks are pieces of a single zlib stream and can be cut anywhere, so they are
            // joined before inflating.
            compressed.insert(compressed.end(), body, body + length);
        }
        at += 12 + length;
    }
    if (!channels || width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    std::vector<uint8_t> raw;
    if (!inflateZlib(compressed, raw)) return false;
    const size_t stride = (size_t)width * (size_t)channels;
    // Each row has a filter byte in front: an RGB row of 2 pixels takes 7 bytes.
    if (raw.size() < (stride + 1) * height) return false;
    // The row above the first counts as zeros.
    std::vector<uint8_t> previous(stride, 0), row(stride);
    out = PixelSurface((CCoord)width, (CCoord)height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // a, b and c are the same channel's bytes to the left, above and above left, already
            // unfiltered; beyond the left edge they are 0.
            const int a = i >= (size_t)channels ? row[i - (size_t)channels] : 0;
            const int b = previous[i];
            const int c = i >= (size_t)channels ? previous[i - (size_t)channels] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            // Takes the neighbour nearest to a + b - c, ties going to a, then b. For a = 10, b =
            // 20, c = 12 the estimate is 18, and b is nearest.
            if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            }
            if (filter > 4) return false;
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            row[i] = (uint8_t)(line[1 + i] + predicted);
        }
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &row[x * (size_t)channels];
            // A file's alpha is unfiltered with the rest but dropped here; the pixels are opaque.
            out.setPixel((CCoord)x, (CCoord)y, packPixel({p[0], p[1], p[2], 255}));
        }
        previous = row;
    }
    return true;
}
