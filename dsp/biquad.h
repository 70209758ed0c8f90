// Second-order sections (biquads) and the filter types built from a pair of
// them: section A and section B in series or in parallel, then a gain.
//
// Record layout of a biquad pair (also used by the phaser):
//   word 8       stateClass (0; 1 for "W-Shape"; 2 for the phaser)
//   word 9       gain, applied to the kernel's output
//   words 10..14 section A: c0, c1, c2, c3, c4
//   words 20..24 section B: c0, c1, c2, c3, c4
//   words 30..32 section A memory: p1, p2, and p2 of the sample before
//   words 40..42 section B memory, same layout
// A section computes y[n] = c0·x[n] + c1·x[n-1] + c2·x[n-2] + c3·y[n-1] + c4·y[n-2];
// c3 and c4 hold the feedback terms with their sign already reversed.
#pragma once

#include "dsp/filter_state.h"

constexpr int kBiquadSectionA = 10;
constexpr int kBiquadSectionB = 20;
constexpr int kBiquadMemoryA = 30;
constexpr int kBiquadMemoryB = 40;

// The section shapes designBiquadSection knows.
enum BiquadSectionType : int {
    kSectionLowPass = 1,    // Q = 0.75·e^(5g²)
    kSectionHighPass = 2,   // bandwidth 1.7 - 1.65g octaves
    kSectionBandPass = 3,   // peak gain equal to Q, bandwidth 2 - 1.9g octaves
    kSectionBandCut = 6,    // centre lowered by a factor 18, Q from 1 to about 20
    kSectionLowShelf = 7,   // boost e^(3g) dB (fast exponential)
    kSectionHighShelf = 8,  // boost e^(3g) dB
    kSectionPeakQ4 = 9,     // centre raised by e^(5g²)
    kSectionPeakQ10 = 10,   // centre raised by e^(3g)
    kSectionAllPass = 11,   // bandwidth 1 - 0.999·sqrt(g) octaves
    kSectionPeakQ1 = 12,    // centre raised by e^(5g²)
};

// One section at cutoff position pos (any value; 0..1 is the cutoff range,
// limited after the frequency rule to 0.0001..0.45 of the sample rate) with
// shape amount (clamped to 0..1). Writes c0..c4 to out[0..4]. An unknown
// type writes a pass-through section (c0 = 1, the rest 0).
void designBiquadSection(int type, float pos, float amount, float* out, int sampleRate);

// Section A then section B, times gain. Adds 1e-6 to every input sample.
void biquadSeriesKernel(float* samples, int count, FilterState* state);

// Section A plus section B, both fed with the input, times gain. Adds 1e-6
// to every input sample.
void biquadParallelKernel(float* samples, int count, FilterState* state);

// The stereo forms (FilterStereoKernel): both channels in one pass.
void biquadSeriesStereoKernel(float* left, float* right, int count, FilterState* leftState,
                              FilterState* rightState);
void biquadParallelStereoKernel(float* left, float* right, int count, FilterState* leftState,
                                FilterState* rightState);
