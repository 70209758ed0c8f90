/*
 * Allocates a row-major pixel block and gives checked access to single pixels; row() and data()
 * make no such check.
 */
#include "gui/pixel_surface.h"

#include <algorithm>

PixelSurface::PixelSurface(CCoord width, CCoord height, uint32_t fill) {
    // A refused size leaves both sides 0 and no pixels, which isEmpty reports.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    w = width;
    h = height;
    pixels.assign((size_t)w * (size_t)h, fill);
}

uint32_t PixelSurface::pixel(CCoord x, CCoord y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    // In a surface 10 wide, (3, 2) is element 23.
    return pixels[(size_t)y * (size_t)w + (size_t)x];
}

void PixelSurface::setPixel(CCoord x, CCoord y, uint32_t value) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    pixels[(size_t)y * (size_t)w + (size_t)x] = value;
}

void PixelSurface::fill(uint32_t value) {
    std::fill(pixels.begin(), pixels.end(), value);
}
