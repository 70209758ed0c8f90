#include "engine/response_curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "dsp/real_fft.h"
#include "engine/menu_values.h"
#include "engine/response_scale.h"

namespace {

// The display's filter always runs at this rate, whatever the host's, so the
// curve keeps one frequency axis: bin k is k × 48000 / 512 = 93.75·k Hz.
constexpr int kResponseSampleRate = 48000;

}  // namespace

void resetResponseCurve(ResponseCurve& curve) {
    std::memset(curve.buffer, 0, sizeof curve.buffer);
    std::memset(curve.heights, 0, sizeof curve.heights);
    std::memset(&curve.state, 0, sizeof curve.state);
    curve.kernel = passThroughKernel;
}

void computeResponse(ResponseCurve& curve, float filterTypeValue, float cutoff, float reso,
                     int32_t* heights, int count) {
    if (!heights || count <= 0) return;
    count = std::min(count, kMaxResponseColumns);

    std::fill(std::begin(curve.buffer), std::end(curve.buffer), 0.0f);
    curve.buffer[0] = 1.0f;

    const int typeIndex = std::clamp(scaledMenuIndex(filterTypeValue), 0, kFilterTypeCount - 1);
    curve.kernel =
        designFilter(kResponseSampleRate, filterTypeCodes[typeIndex], cutoff, reso, &curve.state);
    resetFilterState(&curve.state);
    curve.kernel(curve.buffer, kResponseSize, &curve.state);

    // The falling half of a raised cosine (2 at the start, near 0 at the
    // end), scaled by 100000.
    for (int j = 0; j < kResponseSize; ++j)
        curve.buffer[j] =
            (fastCos(((float)j * 3.14159f) * 0.001953125f) + 1.0f) * 100000.0f * curve.buffer[j];

    realFft(curve.buffer, kResponseSize);

    // Bin k's real part is element k, its imaginary part element 512 − k.
    for (int k = 1; k < kResponseSize / 2; ++k) {
        const float re = curve.buffer[k];
        const float im = curve.buffer[kResponseSize - k];
        curve.heights[k] = responseHeightOf(std::sqrt(re * re + im * im));
    }

    // Within kMaxResponseColumns both bins a column reads stay in 1 … 254,
    // among those just computed.
    sampleColumns(curve.heights, heights, count);
}
