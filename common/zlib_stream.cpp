/*
 * Builds complete zlib streams in memory: the two header bytes, the deflate data, then the
 * Adler-32 of the uncompressed input. The stored form appends whole bytes directly, while the
 * compressed form sends bits through a BitWriter that fills the same output vector. The last
 * partial byte must therefore be flushed before the checksum is appended.
 */
#include "common/zlib_stream.h"

#include <algorithm>
#include <iterator>

namespace {

// Read as one big-endian number the bytes give 30721 = 31 · 991; zlib requires a multiple of 31,
// so neither byte can change alone.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back((uint8_t)(value >> (8 * i)));
}

// Deflate writes bits least significant first; Huffman codes go in most
// significant bit first, so they are reversed on the way in.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& target) : out(target) {}

    // Takes the low count bits of value; a count of 0 writes nothing, which symbols without extra
    // bits rely on.
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            current |= ((value >> i) & 1) << filled;
            if (++filled == 8) flushByte();
        }
    }
    // Example: code 2 of length 5 (00010) becomes 8 (01000), so bits() emits 0, 0, 0, 1, 0.
    void code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> (length - 1 - i)) & 1) << i;
        bits(reversed, length);
    }
    // Pads the last partial byte with zero bits; on a byte boundary it adds nothing.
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
    if (symbol < 144) {
        out.code((uint32_t)(0x30 + symbol), 8);
    } else if (symbol < 256) {
        out.code((uint32_t)(0x190 + (symbol - 144)), 9);
    } else if (symbol < 280) {
        out.code((uint32_t)(symbol - 256), 7);
    } else {
        out.code((uint32_t)(0xC0 + (symbol - 280)), 8);
    }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs length 3..258 and distance 1..32768, since the searches stop only at a base that fits.
// Length 20 at distance 100 gives symbol 269 with extra value 1 in 2 bits, then distance code 13
// with extra value 3 in 5 bits.
void match(BitWriter& out, int length, int distance) {
    // Searching from the top gives 258 its own symbol, not 227 plus 31.
    int l = 28;
    while (kLengthBase[l] > length) --l;
    literalLengthCode(out, 257 + l);
    out.bits((uint32_t)(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    out.code((uint32_t)d, 5);
    out.bits((uint32_t)(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

}  // namespace

uint32_t adler32Of(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at every step keeps both sums below 65521, so each fits its 16-bit half; empty
        // input yields 1.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> zlibStore(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(std::begin(kZlibHeader), std::end(kZlibHeader));
    // Empty data still needs one (empty, last) block.
    for (size_t pos = 0; pos < data.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, data.size() - pos);
        const bool last = pos + n >= data.size();
        out.push_back(last ? 1 : 0);
        out.push_back((uint8_t)n);
        out.push_back((uint8_t)(n >> 8));
        // The length's complement follows it, both low byte first: n = 5 gives 05 00 FA FF.
        out.push_back((uint8_t)~n);
        out.push_back((uint8_t)(~n >> 8));
        out.insert(out.end(), data.begin() + (std::ptrdiff_t)pos,
                   data.begin() + (std::ptrdiff_t)(pos + n));
        pos += n;
        // Empty data leaves pos at 0, where the loop condition alone would never end.
        if (last) break;
    }
    putBig32(out, adler32Of(data.data(), data.size()));
    return out;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data,
                                  const std::vector<size_t>& distances) {
    std::vector<uint8_t> out(std::begin(kZlibHeader), std::end(kZlibHeader));
    BitWriter bits(out);
    bits.bits(1, 1);  // the last block
    bits.bits(1, 2);  // fixed Huffman codes
    size_t i = 0;
    while (i < data.size()) {
        size_t bestLength = 0, bestDistance = 0;
        for (size_t distance : distances) {
            if (distance == 0 || distance > 32768 || distance > i) continue;
            size_t length = 0;
            // The match may run into bytes it produces itself: at distance 1, a run of equal bytes
            // becomes one literal plus matches.
            while (length < 258 && i + length < data.size() &&
                   data[i + length] == data[i + length - distance])
                ++length;
            // On equal lengths the distance listed first wins.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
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
    putBig32(out, adler32Of(data.data(), data.size()));
    return out;
}
