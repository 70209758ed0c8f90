// An 8-bit RGB picture in memory: what the PNG encoder takes. Pixels are
// given and read as 0xRRGGBB.
#pragma once

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    // width × height pixels, three bytes each, rows top to bottom.
    std::vector<uint8_t> pixels;

    // A negative side is taken as 0.
    RgbImage(int imageWidth, int imageHeight, uint32_t fill = 0);
    // Outside the picture: set is ignored, at gives 0.
    void set(int x, int y, uint32_t rgb);
    uint32_t at(int x, int y) const;
};
