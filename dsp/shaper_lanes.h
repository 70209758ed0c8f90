// The distortion shapers' helpers in two forms under one name: on one float
// and on four floats in an SSE register. A shaper written once as a
// template over its value type then gives the scalar form (float) and the
// four-lane form (__m128); GCC's vector arithmetic (+, -, *, / lane by
// lane, a float operand broadcast to every lane) performs the same
// single-precision operations as on float, in the same order, and each
// helper's four-lane form gives in every lane the bits of its float form.
#pragma once

#include <emmintrin.h>

#include <cmath>

#include "dsp/fast_math.h"
#include "dsp/fast_math_sse.h"

// The magnitude by clearing the sign bit.
inline float magnitudeBits(float x) {
    return absBits(x);
}
inline __m128 magnitudeBits(__m128 x) {
    return absBits4(x);
}

// a where s < 0, b elsewhere (NaN included).
inline float whereNegative(float s, float a, float b) {
    return s < 0.0f ? a : b;
}
inline __m128 whereNegative(__m128 s, float a, float b) {
    __m128 negative = _mm_cmplt_ps(s, _mm_setzero_ps());
    return _mm_or_ps(_mm_and_ps(negative, _mm_set1_ps(a)), _mm_andnot_ps(negative, _mm_set1_ps(b)));
}

// clampRange: x limited to [lo, hi].
inline float clampedTo(float x, float lo, float hi) {
    return clampRange(x, lo, hi);
}
inline __m128 clampedTo(__m128 x, float lo, float hi) {
    return clampRange4(x, _mm_set1_ps(lo), _mm_set1_ps(hi));
}

// fastCos.
inline float fastCosine(float x) {
    return fastCos(x);
}
inline __m128 fastCosine(__m128 x) {
    return fastCos4(x);
}

// The correctly rounded square root.
inline float squareRoot(float x) {
    return std::sqrt(x);
}
inline __m128 squareRoot(__m128 x) {
    return _mm_sqrt_ps(x);
}

// Truncation toward zero to a whole number through the SSE conversion: a
// huge or NaN value gives INT32_MIN.
inline float truncatedSse(float x) {
    return (float)truncToIntSse(x);
}
inline __m128 truncatedSse(__m128 x) {
    return _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
}
