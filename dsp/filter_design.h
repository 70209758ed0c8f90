// The designer's entry point and the record operations used around a design.
#pragma once

#include "dsp/filter_state.h"

// Clamps cutoff and resonance to 0..1, records the four inputs in words 0..3
// and, when any of them changed, runs the family's recipe for typeCode.
// Answers the kernel that processes the record for typeCode; code 255 (and
// any code no family knows) answers passThroughKernel.
FilterKernel designFilter(int sampleRate, int typeCode, float cutoff, float resonance,
                          FilterState* state);

// Leaves the samples as they are.
void passThroughKernel(float* samples, int count, FilterState* state);
void passThroughStereoKernel(float* left, float* right, int count, FilterState* leftState,
                             FilterState* rightState);

// The stereo form of a kernel that designFilter answers; null for a kernel
// that has none or that no family knows (the caller then runs the kernel
// once per channel).
FilterStereoKernel stereoKernelOf(FilterKernel kernel);

// Zeroes the memory of the record's state class (filter_record_layout.h):
// the scalar memory words through the ring's last slot; header,
// coefficients and a diffuser's tap table stay.
void resetFilterState(FilterState* state);

// Copies the header and the coefficient words (a diffuser's tap table
// included) of the source's state class; the target's memory is left alone.
void copyFilterDesign(const FilterState* source, FilterState* target);

// The cutoff position as a fraction of the sample rate:
// fastExp(-6·(1 - pos)) × 0.45 ÷ sampleRate × 44100. Not clamped.
float normalizedCutoff(float pos, int sampleRate);
