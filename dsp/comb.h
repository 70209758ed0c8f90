// Comb filters and the resonator, all on the glided delay line
// (glided_delay.h): cutoff sets the delay length, resonance the feedback.
//
//   "Resonator" (code 32, stateClass 4): y = x - tap(D), feedback into the
//       line; D is half a period of the cutoff frequency, so it rings at the
//       cutoff and its odd harmonics. gain = (1 - 0.9·feedback)·0.8.
//   "Comb 2x"   (code 33, stateClass 5): y = (tap(D) + x)·0.5, 2·feedback.
//   "Comb 3x"   (code 34, stateClass 6): y = x - tap(D) + tap(2D), 0.49·feedback.
//   "Comb 5x"   (code 64, stateClass 6): alternating sum of x and four taps,
//       0.25·feedback.
// The combs' gain is 1.5, 0.7 or 0.5 times fastExp(-2·resonance²). Every
// kernel adds 1e-6 to the input and outputs y·gain.
#pragma once

#include "dsp/filter_state.h"

constexpr int kTypeCodeResonator = 32;
constexpr int kTypeCodeComb2x = 33;
constexpr int kTypeCodeComb3x = 34;
constexpr int kTypeCodeComb5x = 64;

void resonatorKernel(float* samples, int count, FilterState* state);
void comb2xKernel(float* samples, int count, FilterState* state);
void comb3xKernel(float* samples, int count, FilterState* state);
void comb5xKernel(float* samples, int count, FilterState* state);
