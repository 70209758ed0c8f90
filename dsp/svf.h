// Two-integrator state-variable filters: low-, band- and high-pass at once,
// mixed by three weights. The plain form serves "LP 12dB", "HP 12dB" and
// "BP 6dB"; the form whose first integrator saturates serves "LP Analog",
// "HP Analog", "BP Analog" and "BR Analog".
//
// Record layout (stateClass 3):
//   word 9       gain, applied to the input sample
//   word 10      frequency coefficient f = 2·sin(pi·F)
//   word 11      damping q (1: no resonance; smaller resonates more)
//   words 12..14 low-, band- and high-pass mix weights
//   word 20      low-pass state
//   word 21      band-pass state
//   word 22      high-pass value of the last sample
#pragma once

#include "dsp/filter_state.h"

constexpr int kSvfWordF = 10;
constexpr int kSvfWordQ = 11;
constexpr int kSvfWordLowMix = 12;
constexpr int kSvfWordBandMix = 13;
constexpr int kSvfWordHighMix = 14;
constexpr int kSvfWordLow = 20;
constexpr int kSvfWordBand = 21;
constexpr int kSvfWordHigh = 22;

// The plain state-variable filter. Adds 1e-6 to every input sample.
void svfKernel(float* samples, int count, FilterState* state);

// The first integrator passes through a soft clipper t / (|t|·2f + 1), so
// the filter stays bounded at any resonance; the output is scaled by 0.25.
// Adds 1e-6 to every input sample.
void saturatingSvfKernel(float* samples, int count, FilterState* state);

// The stereo forms (FilterStereoKernel): both channels in one pass.
void svfStereoKernel(float* left, float* right, int count, FilterState* leftState,
                     FilterState* rightState);
void saturatingSvfStereoKernel(float* left, float* right, int count, FilterState* leftState,
                               FilterState* rightState);
