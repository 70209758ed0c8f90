// Static phaser ("Phaser"): two identical second-order all-pass sections in
// series, mixed as input + second section - first section, which gives
// |2·cos(phi) - 1| with phi the phase of one section: 1 at DC and Nyquist, 3
// at the cutoff, a notch on either side.
//
// Record layout (stateClass 2, gain 1), as a biquad pair (see biquad.h):
// words 10..14 section A, 20..24 the same coefficients again, 30..32 and
// 40..42 the two sections' memory.
#pragma once

#include "dsp/filter_state.h"

// Adds 1e-6 to every input sample.
void phaserKernel(float* samples, int count, FilterState* state);

// The stereo form (FilterStereoKernel): both channels in one pass.
void phaserStereoKernel(float* left, float* right, int count, FilterState* leftState,
                        FilterState* rightState);
