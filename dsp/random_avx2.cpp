// The AVX2 form of the stereo noise (random_lanes.h): eight frames per pass,
// the generator stepped in eight lanes with the 32-bit multiply AVX2 has,
// the floats formed exactly as the SSE2 form and the plain generator form
// them. Only this file's functions use AVX2 (a target attribute each), so
// the library stays SSE2 and runs this only where avx2PathAvailable().
#include <immintrin.h>

#include "dsp/random_lanes.h"

#if defined(__x86_64__) && !defined(_WIN32)

namespace {

#define VORNAK_AVX2 __attribute__((target("avx2")))

// The unsigned lanes as floats, each rounded once as (float)u rounds it
// (see the SSE2 form).
VORNAK_AVX2 inline __m256 unsignedToFloat8(__m256i u) {
    __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(u, 16));
    __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(u, _mm256_set1_epi32(0xffff)));
    return _mm256_add_ps(_mm256_mul_ps(high, _mm256_set1_ps(65536.0f)), low);
}

// As stereoNoiseSse2 (random.cpp): each group of frames loaded whole
// before any of it is stored; with kCopy the inputs copied on the way.
template <bool kCopy>
VORNAK_AVX2 uint32_t stereoNoiseAvx2(uint32_t state, const float* inLeft, const float* inRight,
                                     float* copyLeft, float* copyRight, float* outLeft,
                                     float* outRight, int count, float lo, float hi) {
    int j = 0;
    if (count >= 8) {
        // Lane l of the left vector holds the state of draw 2(j + l) + 1, of
        // the right vector draw 2(j + l) + 2; sixteen steps move both to
        // j + 8.
        constexpr RandomSkip kSixteen = randomSkipAhead(16);
        alignas(32) uint32_t draws[2][8];
        for (int l = 0; l < 8; ++l) {
            draws[0][l] = state = nextRandomState(state);
            draws[1][l] = state = nextRandomState(state);
        }
        __m256i left = _mm256_load_si256(reinterpret_cast<const __m256i*>(draws[0]));
        __m256i right = _mm256_load_si256(reinterpret_cast<const __m256i*>(draws[1]));
        const __m256i multiplier = _mm256_set1_epi32((int)kSixteen.multiplier);
        const __m256i increment = _mm256_set1_epi32((int)kSixteen.increment);
        const __m256 range = _mm256_set1_ps(hi - lo), scale = _mm256_set1_ps(2.33e-10f),
                     base = _mm256_set1_ps(lo);
        for (;;) {
            __m256 valueLeft = _mm256_add_ps(
                _mm256_mul_ps(range, _mm256_mul_ps(unsignedToFloat8(left), scale)), base);
            __m256 valueRight = _mm256_add_ps(
                _mm256_mul_ps(range, _mm256_mul_ps(unsignedToFloat8(right), scale)), base);
            const __m256 dryLeft = _mm256_loadu_ps(inLeft + j),
                         dryRight = _mm256_loadu_ps(inRight + j);
            if constexpr (kCopy) {
                _mm256_storeu_ps(copyLeft + j, dryLeft);
                _mm256_storeu_ps(copyRight + j, dryRight);
            }
            _mm256_storeu_ps(outLeft + j, _mm256_add_ps(dryLeft, valueLeft));
            _mm256_storeu_ps(outRight + j, _mm256_add_ps(dryRight, valueRight));
            j += 8;
            if (j + 8 > count) break;
            left = _mm256_add_epi32(_mm256_mullo_epi32(left, multiplier), increment);
            right = _mm256_add_epi32(_mm256_mullo_epi32(right, multiplier), increment);
        }
        state = (uint32_t)_mm256_extract_epi32(right, 7);
        // Leave no upper register halves dirty for the SSE code that follows.
        _mm256_zeroupper();
    }
    if constexpr (kCopy)
        return copyAndAddRandomUniformStereoSse2(state, inLeft + j, inRight + j, copyLeft + j,
                                                 copyRight + j, outLeft + j, outRight + j,
                                                 count - j, lo, hi);
    else
        return addRandomUniformStereoSse2(state, inLeft + j, inRight + j, outLeft + j, outRight + j,
                                          count - j, lo, hi);
}

}  // namespace

uint32_t addRandomUniformStereoAvx2(uint32_t state, const float* inLeft, const float* inRight,
                                    float* outLeft, float* outRight, int count, float lo,
                                    float hi) {
    return stereoNoiseAvx2<false>(state, inLeft, inRight, nullptr, nullptr, outLeft, outRight,
                                  count, lo, hi);
}

uint32_t copyAndAddRandomUniformStereoAvx2(uint32_t state, const float* inLeft,
                                           const float* inRight, float* copyLeft, float* copyRight,
                                           float* outLeft, float* outRight, int count, float lo,
                                           float hi) {
    return stereoNoiseAvx2<true>(state, inLeft, inRight, copyLeft, copyRight, outLeft, outRight,
                                 count, lo, hi);
}

#else

uint32_t addRandomUniformStereoAvx2(uint32_t state, const float* inLeft, const float* inRight,
                                    float* outLeft, float* outRight, int count, float lo,
                                    float hi) {
    return addRandomUniformStereoSse2(state, inLeft, inRight, outLeft, outRight, count, lo, hi);
}

uint32_t copyAndAddRandomUniformStereoAvx2(uint32_t state, const float* inLeft,
                                           const float* inRight, float* copyLeft, float* copyRight,
                                           float* outLeft, float* outRight, int count, float lo,
                                           float hi) {
    return copyAndAddRandomUniformStereoSse2(state, inLeft, inRight, copyLeft, copyRight, outLeft,
                                             outRight, count, lo, hi);
}

#endif
