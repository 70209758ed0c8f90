/*
 * Turns FFT magnitudes into pixel heights, then interpolates those heights at geometrically spaced
 * bin positions to fill the display's columns.
 */
#include "engine/response_scale.h"

#include <algorithm>
#include <cmath>

#include "dsp/fast_math.h"

int32_t responseHeightOf(float magnitude) {
    // Written as a negation so that NaN, which fails every comparison, also returns here.
    if (!(magnitude > 0.0f)) return 0;
    const float scaled = (float)std::log((double)magnitude) * -24.0f;
    return -78 - truncToInt(std::clamp(scaled, -1.0e6f, 1.0e6f));
}

void sampleColumns(const int32_t* binHeights, int32_t* columns, int count) {
    float x = kFirstBinPosition;
    for (int c = 0; c < count; ++c) {
        const int i0 = truncToInt(x);
        const float f = x - (float)i0;
        const int i1 = truncToInt(x + 1.0f);
        // The first column, x = 1.1, takes about 0.9 of bin 1 and 0.1 of bin 2.
        columns[c] = truncToInt((float)binHeights[i0] * (1.0f - f) + (float)binHeights[i1] * f);
        x = x * kColumnStep;
        if (x > kLastBinPosition) x = kLastBinPosition;
    }
}
