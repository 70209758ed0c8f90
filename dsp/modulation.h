// Modulators and the resampler: filter types in which cutoff and resonance
// take other roles.
//
// "AM" (code 35, stateClass 7): a half-wave sine modulator (the fast sine
// stays at its constant for the second half of every period) scales the
// input; cutoff sets the rate (24.6 Hz .. 9922.5 Hz), resonance the depth.
//   word 10 modIncrement (periods per sample), word 11 depth, word 20 modPhase
//
// "FM Sine", "FM Tri", "FM Saw", "FM Square" (codes 36, 37, 38, 40,
// stateClass 8): the input, low-passed by a state-variable filter, is
// written into a delay line that is read at a delay swung by a 16-step
// waveform; resonance sets the modulator rate, cutoff the swing.
//   word 10 modIncrement, word 11 depth (swing in samples, at most 32752),
//   word 12 smoothCoef, word 13 waveIndex (code - 36), word 20 writePos,
//   word 21 modPhase, word 22 prevDepth (depth at the end of the last block),
//   words 30..32 low-pass state (low, band, high), words 40..32807 delayLine
//
// "Resample" (code 41, stateClass 9): the mean of each run of N input
// samples, held for the next N.
//   word 10 holdLength N, word 11 holdScale 1/N, word 20 heldValue,
//   word 21 accumulator, word 22 holdCount
#pragma once

#include "dsp/filter_state.h"

constexpr int kTypeCodeAm = 35;
constexpr int kTypeCodeFmSine = 36;
constexpr int kTypeCodeFmTri = 37;
constexpr int kTypeCodeFmSaw = 38;
constexpr int kTypeCodeFmSquare = 40;
constexpr int kTypeCodeResample = 41;

constexpr int kAmWordIncrement = 10;
constexpr int kAmWordDepth = 11;
constexpr int kAmWordPhase = 20;

constexpr int kFmWordIncrement = 10;
constexpr int kFmWordDepth = 11;
constexpr int kFmWordSmoothCoef = 12;
constexpr int kFmWordWaveIndex = 13;
constexpr int kFmWordWritePos = 20;
constexpr int kFmWordPhase = 21;
constexpr int kFmWordPrevDepth = 22;
constexpr int kFmWordLow = 30;
constexpr int kFmWordBand = 31;
constexpr int kFmWordHigh = 32;
constexpr int kFmWordDelayLine = 40;

constexpr int kResampleWordHoldLength = 10;
constexpr int kResampleWordHoldScale = 11;
constexpr int kResampleWordHeld = 20;
constexpr int kResampleWordAccumulator = 21;
constexpr int kResampleWordHoldCount = 22;

constexpr int kFmWaveCount = 5;
constexpr int kFmWaveSteps = 16;

// The FM modulator's waveforms: 16 values per period, by waveIndex (word 13,
// limited to 0..4). No menu entry selects table 3; it is flat, so a record
// holding that index keeps the delay still.
inline constexpr float kFmWaves[kFmWaveCount][kFmWaveSteps] = {
    {0, 0.383f, 0.707f, 0.924f, 1, 0.924f, 0.707f, 0.383f, 0, -0.383f, -0.707f, -0.924f, -1,
     -0.924f, -0.707f, -0.383f},
    {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -1, -0.75f, -0.5f,
     -0.25f},
    {-0.4f, -0.5f, -0.6f, -0.7f, -0.8f, -0.9f, -1, -0.7f, -0.1f, 0.2f, 0.1f, 0, -0.1f, -0.2f, -0.3f,
     0},
    {},
    {-0.7f, -0.4f, -0.1f, 0.2f, -0.1f, -0.4f, -0.7f, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Adds 1e-6 to every input sample.
void amKernel(float* samples, int count, FilterState* state);

// All four FM types; the waveform comes from word 13. Adds 1e-6 to the
// input. Sets prevDepth to depth after every call, a call of 0 samples too.
void fmKernel(float* samples, int count, FilterState* state);

// No offset is added to the input.
void resampleKernel(float* samples, int count, FilterState* state);

// The stereo forms (FilterStereoKernel): both channels in one pass.
void amStereoKernel(float* left, float* right, int count, FilterState* leftState,
                    FilterState* rightState);
void fmStereoKernel(float* left, float* right, int count, FilterState* leftState,
                    FilterState* rightState);
