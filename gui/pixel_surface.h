// A block of 32-bit pixels in memory, 0xAARRGGBB, rows top to bottom. Every
// drawing of the toolkit ends up in one; the platform layer copies the frame's
// surface to the screen (the layout matches a 32-bit top-down Windows DIB and
// an X11 ZPixmap of depth 24 on a little-endian machine).
#pragma once

#include <cstdint>
#include <vector>

#include "gui/geometry.h"

inline uint32_t packPixel(const CColor& c) {
    return (uint32_t)c.alpha << 24 | (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}
inline CColor unpackPixel(uint32_t p) {
    return {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, (uint8_t)(p >> 24)};
}

class PixelSurface {
public:
    PixelSurface() = default;
    // Sizes are limited to 0..16384 on each side; a larger or negative request
    // gives an empty surface.
    PixelSurface(CCoord width, CCoord height, uint32_t fill = 0xFF000000u);

    CCoord width() const { return w; }
    CCoord height() const { return h; }
    bool isEmpty() const { return w == 0 || h == 0; }
    CRect bounds() const { return {0, 0, w, h}; }

    uint32_t* row(CCoord y) { return pixels.data() + (size_t)y * (size_t)w; }
    const uint32_t* row(CCoord y) const { return pixels.data() + (size_t)y * (size_t)w; }
    uint32_t* data() { return pixels.data(); }
    const uint32_t* data() const { return pixels.data(); }

    // Outside the surface: reads give 0, writes are dropped.
    uint32_t pixel(CCoord x, CCoord y) const;
    void setPixel(CCoord x, CCoord y, uint32_t value);
    CColor color(CCoord x, CCoord y) const { return unpackPixel(pixel(x, y)); }

    void fill(uint32_t value);

    static constexpr CCoord kMaxSide = 16384;

private:
    CCoord w = 0, h = 0;
    std::vector<uint32_t> pixels;
};
