// Four-stage ladder low-pass with global feedback from the last stage to the
// input ("LP Moog"). Each stage is y[n] = a·(in[n] + in[n-1]) - p·y[n-1], a
// one-pole low-pass with unity gain at DC and its pole at -p.
//
// Record layout (stateClass 10):
//   word 9       gain, applied to the output
//   word 10      stage input weight a = (p + 1)/2
//   word 11      stage feedback weight p
//   word 12      global feedback k
//   words 13..17 output weights m0..m4: the input after feedback, stages 1..4
//   word 20      input after feedback of the last sample
//   words 21..24 outputs of stages 1..4 of the last sample
//   words 30..33 the inputs stages 1..4 received on the last sample
#pragma once

#include "dsp/filter_state.h"

constexpr int kLadderWordA = 10;
constexpr int kLadderWordP = 11;
constexpr int kLadderWordK = 12;
constexpr int kLadderWordMix = 13;
constexpr int kLadderWordInput = 20;
constexpr int kLadderWordStageOut = 21;
constexpr int kLadderWordStageIn = 30;

// Adds 1e-6 to every input sample; the output is the weighted sum of the
// input after feedback and the four stage outputs, times gain.
void ladderKernel(float* samples, int count, FilterState* state);

// The stereo form (FilterStereoKernel): both channels in one pass.
void ladderStereoKernel(float* left, float* right, int count, FilterState* leftState,
                        FilterState* rightState);
