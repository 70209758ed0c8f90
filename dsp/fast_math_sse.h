// SSE forms of the fast math for the kernels' hot loops: the float-to-int
// conversion as one instruction, and four-lane fastSin, fastCos and
// clampRange. Every lane runs the same single-precision steps as the scalar
// routine in fast_math.cpp, so each lane gives exactly its bits.
#pragma once

#include <emmintrin.h>

#include <cstdint>

// Truncation toward zero as the SSE conversion does it: values outside the
// 32-bit range, and NaN, give INT32_MIN. Defined for every input (a C++ cast
// is not), and one instruction.
inline int32_t truncToIntSse(float x) {
    return _mm_cvttss_si32(_mm_set_ss(x));
}

// x - trunc(x), the part of a phase past its whole periods. Values of 2^23
// and more are whole already.
inline float fractionOf(float x) {
    if (!(__builtin_fabsf(x) < 8388608.0f)) return x - x;
    return x - (float)truncToIntSse(x);
}

// The fast sine's polynomial at a 32-bit phase (pi per 2^31).
inline __m128 sinAtPhase4(__m128i phase) {
    const __m128 z = _mm_mul_ps(_mm_cvtepi32_ps(phase), _mm_set1_ps(1.4629181e-9f));
    const __m128 a = _mm_mul_ps(z, z);
    __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(-2.39e-8f), a), _mm_set1_ps(2.7526e-6f));
    r = _mm_sub_ps(_mm_mul_ps(r, a), _mm_set1_ps(1.98409e-4f));
    r = _mm_add_ps(_mm_mul_ps(r, a), _mm_set1_ps(0.008333332f));
    r = _mm_sub_ps(_mm_mul_ps(r, a), _mm_set1_ps(0.16666667f));
    r = _mm_add_ps(_mm_mul_ps(r, a), _mm_set1_ps(1.0f));
    return _mm_mul_ps(r, z);
}

// The packed conversion answers INT32_MIN outside the range and for NaN,
// exactly as the scalar routines' phase conversion does.
inline __m128 fastSin4(__m128 x) {
    return sinAtPhase4(_mm_cvttps_epi32(_mm_mul_ps(x, _mm_set1_ps(683565248.0f))));
}

inline __m128 fastCos4(__m128 x) {
    __m128i j = _mm_cvttps_epi32(_mm_mul_ps(x, _mm_set1_ps(-683565248.0f)));
    return sinAtPhase4(_mm_sub_epi32(_mm_set1_epi32(0x40000000), j));
}

inline __m128 absBits4(__m128 x) {
    return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
}

inline __m128 clampRange4(__m128 x, __m128 lo, __m128 hi) {
    __m128 r = _mm_sub_ps(absBits4(_mm_sub_ps(x, lo)), absBits4(_mm_sub_ps(x, hi)));
    return _mm_mul_ps(_mm_add_ps(_mm_add_ps(r, lo), hi), _mm_set1_ps(0.5f));
}
