/*
 * Turns BMP bytes into 32-bit pixels. Both entry points hand decode the header's position and, for
 * a whole file, the offset of the pixel array; 0 asks decode to work that offset out from the
 * header and palette. decode checks the header fields, then the palette, then the extent of the
 * pixel array before it reads a single pixel. The picture is built in a local surface and moved to
 * out last, so a refused one leaves out as it was.
 */
#include "gui/bmp_decoder.h"

#include <utility>

namespace {

uint32_t read32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
uint16_t read16(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}

// The pixel array follows the header and palette unless a file header says
// where it starts (pixelOffset, counted from data).
bool decode(const uint8_t* data, size_t size, size_t headerStart, size_t pixelOffset,
            PixelSurface& out) {
    if (size < headerStart + 40) return false;
    const uint8_t* header = data + headerStart;
    const uint32_t headerSize = read32(header);
    // The size check above keeps this subtraction from wrapping, and comparing with the remainder
    // avoids a sum that could overflow.
    if (headerSize < 40 || headerSize > size - headerStart) return false;
    const int32_t width = (int32_t)read32(header + 4);
    const int32_t rawHeight = (int32_t)read32(header + 8);
    const uint16_t planes = read16(header + 12);
    const uint16_t bits = read16(header + 14);
    const uint32_t compression = read32(header + 16);
    uint32_t colorsUsed = read32(header + 32);
    if (planes != 1 || width <= 0 || width > PixelSurface::kMaxSide) return false;
    // The lower bound also refuses the most negative 32-bit height, whose negation below would
    // overflow.
    if (rawHeight == 0 || rawHeight < -PixelSurface::kMaxSide || rawHeight > PixelSurface::kMaxSide)
        return false;
    // 0 = BI_RGB; 3 = BI_BITFIELDS is accepted for 32-bit images in the usual
    // 0x00RRGGBB layout only.
    if (!(compression == 0 || (compression == 3 && bits == 32))) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    size_t paletteStart = headerStart + headerSize;
    // A 40-byte header ends before the masks, so they follow it; a longer header counts them in
    // its own size.
    if (compression == 3 && headerSize == 40) paletteStart += 12;  // the three masks
    uint32_t palette[256] = {};
    if (bits <= 8) {
        const uint32_t maxColors = 1u << bits;
        // Zero means a full palette, 256 entries at 8 bits; the cap keeps the loop below inside
        // the array.
        if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
        if (paletteStart > size || (size - paletteStart) / 4 < colorsUsed) return false;
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const uint8_t* q = data + paletteStart + 4 * i;
            palette[i] = 0xFF000000u | (uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0];
        }
        if (pixelOffset == 0) pixelOffset = paletteStart + 4 * (size_t)colorsUsed;
    } else if (pixelOffset == 0) {
        pixelOffset = paletteStart;
    }

    // Rows are padded to whole 4-byte words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
    // bytes.
    const size_t stride = (((size_t)width * bits + 31) / 32) * 4;
    // Counting the whole rows that fit avoids multiplying stride by height.
    if (pixelOffset > size || (size - pixelOffset) / stride < (size_t)height) return false;

    PixelSurface image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = data + pixelOffset + stride * (size_t)(topDown ? y : height - 1 - y);
        uint32_t* dst = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            switch (bits) {
                case 32:
                case 24: {
                    const uint8_t* p = src + (size_t)x * (bits / 8);
                    dst[x] = 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
                    break;
                }
                case 8:
                    dst[x] = palette[src[x]];
                    break;
                case 4:
                    // Two pixels share a byte, the left one in the high half.
                    dst[x] = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
                    break;
                default:
                    dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                    break;
            }
        }
    }
    out = std::move(image);
    return true;
}

}  // namespace

bool decodeBmpFile(const uint8_t* data, size_t size, PixelSurface& out) {
    if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = read32(data + 10);
    if (pixelOffset < 14 + 40 || pixelOffset >= size) return false;
    return decode(data, size, 14, pixelOffset, out);
}

bool decodeDib(const uint8_t* data, size_t size, PixelSurface& out) {
    if (!data) return false;
    return decode(data, size, 0, 0, out);
}
