// How many pixels of two surfaces of the same size differ in colour (alpha
// left out): what the window tests compare a screen capture with.
#pragma once

#include "gui/pixel_surface.h"

inline int countDifferences(const PixelSurface& a, const PixelSurface& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}
