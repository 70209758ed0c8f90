// The frequency-response curve of the editor's display: a unit impulse run
// through a private copy of the current filter, windowed, transformed, and
// read off on a logarithmic frequency axis, one height per display column.
#pragma once

#include <cstdint>

#include "dsp/filter_state.h"

constexpr int kResponseSize = 512;        // the display's FFT length
constexpr int kMaxResponseColumns = 185;  // columns whose two bins lie inside the computed ones

// The curve's work state; touched by the user-interface thread only.
struct ResponseCurve {
    float buffer[kResponseSize];
    int32_t heights[kResponseSize];
    FilterState state;
    FilterKernel kernel;
};

// Clears the work state (a record of zeros, the pass-through kernel).
void resetResponseCurve(ResponseCurve& curve);

// The curve of the filter type that filterTypeValue (the FiltType
// parameter) selects, at cutoff and resonance, designed at 48000 Hz, as
// count column heights in pixels (at most kMaxResponseColumns are written).
// Allocates nothing.
void computeResponse(ResponseCurve& curve, float filterTypeValue, float cutoff, float reso,
                     int32_t* heights, int count);
