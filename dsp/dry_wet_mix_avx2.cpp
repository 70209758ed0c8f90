// The AVX2 form of the dry/wet mix (dry_wet_mix.h): eight samples per pass,
// the same multiplies and add per lane as the SSE2 and plain forms (AVX2
// alone, no fused multiply-add). Only this file's function uses AVX2 (a
// target attribute), so the library stays SSE2 and runs it only where
// avx2PathAvailable().
#include <immintrin.h>

#include "dsp/dry_wet_mix.h"

#if defined(__x86_64__) && !defined(_WIN32)

__attribute__((target("avx2"))) void mixWithDryAvx2(float* wetLeft, float* wetRight,
                                                    const float* dryLeft, const float* dryRight,
                                                    int count, float mix, float dryShare) {
    const __m256 wet8 = _mm256_set1_ps(mix), dry8 = _mm256_set1_ps(dryShare);
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        __m256 l = _mm256_add_ps(_mm256_mul_ps(wet8, _mm256_loadu_ps(wetLeft + j)),
                                 _mm256_mul_ps(dry8, _mm256_loadu_ps(dryLeft + j)));
        __m256 r = _mm256_add_ps(_mm256_mul_ps(wet8, _mm256_loadu_ps(wetRight + j)),
                                 _mm256_mul_ps(dry8, _mm256_loadu_ps(dryRight + j)));
        _mm256_storeu_ps(wetLeft + j, l);
        _mm256_storeu_ps(wetRight + j, r);
    }
    // Leave no upper register halves dirty for the SSE code that follows.
    _mm256_zeroupper();
    mixWithDrySse2(wetLeft + j, wetRight + j, dryLeft + j, dryRight + j, count - j, mix, dryShare);
}

#else

void mixWithDryAvx2(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                    int count, float mix, float dryShare) {
    mixWithDrySse2(wetLeft, wetRight, dryLeft, dryRight, count, mix, dryShare);
}

#endif
