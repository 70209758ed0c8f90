// One recursion written once, run on one channel or on both at once.
//
// A kernel body is a template over a Channels form. OneChannel computes in
// float on one buffer and one record: that is the kernel. TwoChannels puts
// the left channel in lane 0 and the right channel in lane 1 of an SSE
// register and works on both buffers and both records: that is the stereo
// form. The operators on the register (GCC's vector arithmetic: +, -, *, /
// lane by lane) are the same single-precision operations as on float, in
// the same order, so each lane gets exactly the bits of the one-channel
// loop; the two recursions are independent and simply share the
// instructions, which halves the time a frame waits on the dependency chain.
// Lanes 2 and 3 carry zeros along and are never stored.
#pragma once

#include <emmintrin.h>

#include <cmath>

#include "dsp/filter_state.h"

// A left and a right value in lanes 0 and 1.
inline __m128 pairOf(float left, float right) {
    return _mm_unpacklo_ps(_mm_set_ss(left), _mm_set_ss(right));
}

struct OneChannel {
    using Value = float;
    float* samples;
    FilterState* state;

    Value word(int k) const { return state->w[k]; }
    void setWord(int k, Value v) const { state->w[k] = v; }
    Value load(int i) const { return samples[i]; }
    void store(int i, Value v) const { samples[i] = v; }
};

struct TwoChannels {
    using Value = __m128;
    float* left;
    float* right;
    FilterState* leftState;
    FilterState* rightState;

    Value word(int k) const { return pairOf(leftState->w[k], rightState->w[k]); }
    void setWord(int k, Value v) const {
        leftState->w[k] = v[0];
        rightState->w[k] = v[1];
    }
    Value load(int i) const {
        return _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
    }
    void store(int i, Value v) const {
        _mm_store_ss(left + i, v);
        _mm_store_ss(right + i, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    }
};

// The magnitude by clearing the sign bit, in either form.
inline float magnitudeOf(float x) {
    return std::fabs(x);
}
inline __m128 magnitudeOf(__m128 x) {
    return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
}
