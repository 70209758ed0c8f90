// The per-channel filter record and the processing-routine contract shared
// by every filter family.
#pragma once

#include <cstdint>

constexpr int kFilterStateWords = 65536;
constexpr int kFilterHeaderWords = 10;

// One filter record: 65536 single-precision words. Words 0..9 are the header
// below; words 10 and up belong to the family that designed the record (its
// coefficients first, its delay memory after them). Every value, codes and
// counts included, is held as a float.
struct FilterState {
    float w[kFilterStateWords];
};

// Header words.
enum FilterHeaderWord : int {
    kWordTypeCode = 0,    // internal type code of the last design call (255 = off)
    kWordSampleRate = 1,  // sample rate in Hz of the last design call
    kWordCutoff = 2,      // cutoff of the last call, clamped to 0..1
    kWordResonance = 3,   // resonance of the last call, clamped to 0..1
    kWordStateClass = 8,  // which words hold coefficients and memory (filter_record_layout.h)
    kWordGain = 9,        // the family's overall gain
};

// A processing routine chosen by the designer: processes count samples in
// place, keeping all of its memory in state. Never allocates.
using FilterKernel = void (*)(float* samples, int count, FilterState* state);

// A kernel's stereo form: both channels of a stretch in one pass, with
// exactly the output and the records that kernel(left, count, leftState)
// followed by kernel(right, count, rightState) give. The two stretches must
// not overlap (the channels are independent only then).
using FilterStereoKernel = void (*)(float* left, float* right, int count, FilterState* leftState,
                                    FilterState* rightState);
