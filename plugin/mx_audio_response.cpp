// The frequency-response curve of the editor's display: a unit impulse run
// through a private copy of the current filter, windowed, transformed, and
// read off on a logarithmic frequency axis, one height per display column.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "editor/real_fft.h"
#include "editor/response_scale.h"
#include "plugin/mx_audio.h"

namespace {

// The display's filter always runs at this rate, whatever the host's, so the
// curve keeps one frequency axis: bin k is k × 48000 / 512 = 93.75·k Hz.
constexpr int kResponseSampleRate = 48000;

}  // namespace

void MxAudio::getResponse(int32_t* heights, int count) {
    if (!heights || count <= 0) return;
    count = std::min(count, kMaxResponseColumns);

    std::fill(std::begin(responseBuffer), std::end(responseBuffer), 0.0f);
    responseBuffer[0] = 1.0f;

    const int typeIndex =
        std::clamp(truncToInt((param(kParamFiltType) * 100.0f) * 0.9999f), 0, kFilterTypeCount - 1);
    responseKernel = designFilter(kResponseSampleRate, filterTypeCodes[typeIndex],
                                  smoothedCutoff.load(std::memory_order_relaxed),
                                  smoothedReso.load(std::memory_order_relaxed), &responseState);
    resetFilterState(&responseState);
    responseKernel(responseBuffer, kResponseSize, &responseState);

    // The falling half of a raised cosine (2 at the start, near 0 at the
    // end), scaled by 100000.
    for (int j = 0; j < kResponseSize; ++j)
        responseBuffer[j] =
            (fastCos(((float)j * 3.14159f) * 0.001953125f) + 1.0f) * 100000.0f * responseBuffer[j];

    realFft(responseBuffer, kResponseSize);

    // Bin k's real part is element k, its imaginary part element 512 − k.
    for (int k = 1; k < kResponseSize / 2; ++k) {
        const float re = responseBuffer[k];
        const float im = responseBuffer[kResponseSize - k];
        responseHeights[k] = responseHeightOf(std::sqrt(re * re + im * im));
    }

    // Within kMaxResponseColumns both bins a column reads stay in 1 … 254,
    // among those just computed.
    sampleColumns(responseHeights, heights, count);
}
