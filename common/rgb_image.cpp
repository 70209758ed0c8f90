/*
 * Stores pixels as packed red, green and blue bytes without row padding, and converts them from
 * and to 0xRRGGBB.
 */
#include "common/rgb_image.h"

#include <algorithm>
#include <cstddef>

// The clamped members, not the arguments, size the buffer. Bits of fill above the low 24 are
// dropped.
RgbImage::RgbImage(int imageWidth, int imageHeight, uint32_t fill)
    : width(std::max(imageWidth, 0)), height(std::max(imageHeight, 0)) {
    pixels.resize((size_t)width * (size_t)height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = (uint8_t)(fill >> 16);
        pixels[i + 1] = (uint8_t)(fill >> 8);
        pixels[i + 2] = (uint8_t)fill;
    }
}

void RgbImage::set(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // With width 10, the pixel x 3, y 2 starts at byte (2 * 10 + 3) * 3 = 69.
    uint8_t* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 3];
    p[0] = (uint8_t)(rgb >> 16);
    p[1] = (uint8_t)(rgb >> 8);
    p[2] = (uint8_t)rgb;
}

uint32_t RgbImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 3];
    return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
}
