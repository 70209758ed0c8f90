// Two biquad sections of both channels in the four lanes of one SSE
// register: lane 0 left section A, lane 1 right section A, lane 2 left
// section B, lane 3 right section B (see biquad.h for the record layout).
//
// Each lane runs exactly the section recursion of the plain loop, operation
// for operation (GCC's vector arithmetic is the same single-precision
// arithmetic lane by lane). Where section B takes section A's output, the
// lanes form a pipeline: one step computes section A at sample i and section
// B at sample i - 1 (a wavefront), so a frame costs one set of instructions
// for all four recursions. The first step of a call has no section-B sample
// and the last step no section-A sample; those steps run on all lanes and
// keep the idle lanes' memory unchanged.
#pragma once

#include <emmintrin.h>

#include "dsp/biquad.h"
#include "dsp/filter_state.h"

struct SectionLanes {
    __m128 c0, c1, c2, c3, c4;  // coefficients
    __m128 p1, p2, p3;          // memory: p1, p2, and p2 of the sample before
};

// Word a of both records in lanes 0 and 1, word b in lanes 2 and 3.
inline __m128 quadOf(const FilterState* left, const FilterState* right, int a, int b) {
    return _mm_setr_ps(left->w[a], right->w[a], left->w[b], right->w[b]);
}

inline SectionLanes loadSectionLanes(const FilterState* left, const FilterState* right) {
    auto coefficient = [&](int k) {
        return quadOf(left, right, kBiquadSectionA + k, kBiquadSectionB + k);
    };
    auto memory = [&](int k) {
        return quadOf(left, right, kBiquadMemoryA + k, kBiquadMemoryB + k);
    };
    return {coefficient(0), coefficient(1), coefficient(2), coefficient(3),
            coefficient(4), memory(0),      memory(1),      memory(2)};
}

inline void storeSectionLanes(FilterState* left, FilterState* right, const SectionLanes& s) {
    const __m128 memory[3] = {s.p1, s.p2, s.p3};
    for (int k = 0; k < 3; ++k) {
        left->w[kBiquadMemoryA + k] = memory[k][0];
        right->w[kBiquadMemoryA + k] = memory[k][1];
        left->w[kBiquadMemoryB + k] = memory[k][2];
        right->w[kBiquadMemoryB + k] = memory[k][3];
    }
}

// One sample of every lane's section: y = c0·x + p1 + p3, then the memory
// moves on, in the plain loop's order.
inline __m128 stepSections(SectionLanes& s, __m128 x) {
    __m128 y = s.c0 * x + s.p1 + s.p3;
    s.p3 = s.p2;
    s.p1 = s.c3 * y + s.c1 * x;
    s.p2 = s.c4 * y + s.c2 * x;
    return y;
}

// Lanes 0 and 1 of low with lanes 2 and 3 of high.
inline __m128 lowHalfWithHighHalf(__m128 low, __m128 high) {
    return _mm_castpd_ps(_mm_move_sd(_mm_castps_pd(high), _mm_castps_pd(low)));
}

// The memory of the lanes that did not run keeps its value: after a step
// that only section A's lanes (lanes 0, 1) or only section B's (2, 3) ran.
inline void keepSectionB(SectionLanes& s, const SectionLanes& before) {
    s.p1 = lowHalfWithHighHalf(s.p1, before.p1);
    s.p2 = lowHalfWithHighHalf(s.p2, before.p2);
    s.p3 = lowHalfWithHighHalf(s.p3, before.p3);
}
inline void keepSectionA(SectionLanes& s, const SectionLanes& before) {
    s.p1 = lowHalfWithHighHalf(before.p1, s.p1);
    s.p2 = lowHalfWithHighHalf(before.p2, s.p2);
    s.p3 = lowHalfWithHighHalf(before.p3, s.p3);
}

// Sample i of both channels in lanes 0 and 1 (lanes 2 and 3 zero).
inline __m128 framePair(const float* left, const float* right, int i) {
    return _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
}

// Lanes 2 and 3 of v to left[i] and right[i].
inline void storeHighPair(float* left, float* right, int i, __m128 v) {
    _mm_store_ss(left + i, _mm_movehl_ps(v, v));
    _mm_store_ss(right + i, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
}

// Lanes 0 and 1 of v to left[i] and right[i].
inline void storeLowPair(float* left, float* right, int i, __m128 v) {
    _mm_store_ss(left + i, v);
    _mm_store_ss(right + i, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
}

// Both records' gain words in lanes 0, 2 (left) and 1, 3 (right).
inline __m128 gainLanes(const FilterState* left, const FilterState* right) {
    return quadOf(left, right, kWordGain, kWordGain);
}

// Section A then section B on both channels, the pipeline of one step per
// frame plus one. output(previous, x, y, left, right, i) writes frame i
// from the step's inputs x (section B's input in lanes 2 and 3), its outputs
// y (section B's sample in lanes 2 and 3) and the inputs of the step before
// (frame i's offset input in lanes 0 and 1). count > 0.
template <class Output>
void runSectionWavefront(float* left, float* right, int count, FilterState* leftState,
                         FilterState* rightState, Output output) {
    SectionLanes s = loadSectionLanes(leftState, rightState);
    const __m128 offset = _mm_set1_ps(1e-6f);
    // Warm-up: section A alone at sample 0.
    __m128 x = framePair(left, right, 0) + offset;
    SectionLanes before = s;
    __m128 y = stepSections(s, x);
    keepSectionB(s, before);
    for (int i = 1; i < count; ++i) {
        __m128 previous = x;
        x = _mm_movelh_ps(framePair(left, right, i) + offset, y);
        y = stepSections(s, x);
        output(previous, x, y, left, right, i - 1);
    }
    // Drain: section B alone at the last sample.
    __m128 previous = x;
    x = _mm_movelh_ps(_mm_setzero_ps(), y);
    before = s;
    y = stepSections(s, x);
    keepSectionA(s, before);
    output(previous, x, y, left, right, count - 1);
    storeSectionLanes(leftState, rightState, s);
}
