/*
 * Blends each channel's dry signal into its wet buffer in place, picking a vector width at run
 * time. Each wider form hands its remainder to the next narrower one, so 15 samples on the AVX2
 * path split into 8, then 4, then 3 single ones.
 */
#include "dsp/dry_wet_mix.h"

#include <emmintrin.h>

#include "dsp/vector_paths.h"

void mixWithDryPlain(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                     int count, float mix, float dryShare) {
    for (int j = 0; j < count; ++j) {
        wetLeft[j] = mix * wetLeft[j] + dryShare * dryLeft[j];
        wetRight[j] = mix * wetRight[j] + dryShare * dryRight[j];
    }
}

void mixWithDrySse2(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                    int count, float mix, float dryShare) {
    const __m128 wet4 = _mm_set1_ps(mix), dry4 = _mm_set1_ps(dryShare);
    int j = 0;
    // With a count of 10 the passes start at 0 and 4 and leave j at 8; a count below 4 skips the
    // loop.
    for (; j + 4 <= count; j += 4) {
        // Both channels are read before either is stored, so overlapping wet stretches would miss
        // values that the plain loop has already rewritten.
        __m128 l = _mm_add_ps(_mm_mul_ps(wet4, _mm_loadu_ps(wetLeft + j)),
                              _mm_mul_ps(dry4, _mm_loadu_ps(dryLeft + j)));
        __m128 r = _mm_add_ps(_mm_mul_ps(wet4, _mm_loadu_ps(wetRight + j)),
                              _mm_mul_ps(dry4, _mm_loadu_ps(dryRight + j)));
        _mm_storeu_ps(wetLeft + j, l);
        _mm_storeu_ps(wetRight + j, r);
    }
    // The last 0 to 3 samples; a count of zero or less does nothing here either.
    mixWithDryPlain(wetLeft + j, wetRight + j, dryLeft + j, dryRight + j, count - j, mix, dryShare);
}

void mixWithDryStereo(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                      int count, float mix, float dryShare) {
    // Asked at every call, never kept in a static of the function (see
    // vector_paths.h).
    if (avx2PathAvailable()) {
        mixWithDryAvx2(wetLeft, wetRight, dryLeft, dryRight, count, mix, dryShare);
    } else {
        mixWithDrySse2(wetLeft, wetRight, dryLeft, dryRight, count, mix, dryShare);
    }
}
