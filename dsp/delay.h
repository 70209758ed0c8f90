// Plain delay structures.
//
// "Delay" (code 55, stateClass 11, gain 1): one interpolated read of the
// glided delay line (glided_delay.h) at sampleRate·cutoff·0.25 samples, a
// quarter second at most; no feedback, gain not applied.
//
// "Diffuser 32x" (code 56) and "Diffuser 8x" (code 60), stateClass 12,
// gain 2: whole-sample taps spread over `spread` samples, the first half
// added and the second half subtracted; a smoothed part of the sum is fed
// back negatively into the slot just written. Record layout:
//   word 10             spread: base length that scales the tap pattern, at most 32767
//   word 11             feedback
//   word 12             tapCount n: 30 or 8
//   word 13             outScale: 1/15 for 30 taps, 2/15 for 8
//   word 14             feedbackSmooth: the feedback smoother's coefficient
//   word 20             writePos
//   word 21             feedbackMemory: the smoother's last output
//   words 30..30+n-1    tapDelays, whole samples
//   words 4000..36767   delayLine: 32768 samples used as a ring
#pragma once

#include "dsp/filter_state.h"

constexpr int kTypeCodeDelay = 55;
constexpr int kTypeCodeDiffuser32x = 56;
constexpr int kTypeCodeDiffuser8x = 60;

constexpr int kDiffuserWordSpread = 10;
constexpr int kDiffuserWordFeedback = 11;
constexpr int kDiffuserWordTapCount = 12;
constexpr int kDiffuserWordOutScale = 13;
constexpr int kDiffuserWordFeedbackSmooth = 14;
constexpr int kDiffuserWordWritePos = 20;
constexpr int kDiffuserWordFeedbackMemory = 21;
constexpr int kDiffuserWordTapDelays = 30;
constexpr int kDiffuserWordDelayLine = 4000;

void delayKernel(float* samples, int count, FilterState* state);

// Both diffusers: the tap count comes from word 12.
void diffuserKernel(float* samples, int count, FilterState* state);
void diffuserStereoKernel(float* left, float* right, int count, FilterState* leftState,
                          FilterState* rightState);
