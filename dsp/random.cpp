#include "dsp/random.h"

#include <emmintrin.h>

#include <atomic>

#include "dsp/random_lanes.h"
#include "dsp/vector_paths.h"

namespace {

std::atomic<uint32_t> generatorState{22222};

// Four 32-bit products modulo 2^32 (SSE2 has only the widening multiply
// of lanes 0 and 2).
inline __m128i multiplyLow(__m128i a, __m128i b) {
    __m128i even = _mm_mul_epu32(a, b);
    __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The unsigned lanes as floats, each rounded once as (float)u rounds it:
// both 16-bit halves convert exactly, the high half's scaling by 2^16 is
// exact, so the one rounding is the final addition's.
inline __m128 unsignedToFloat(__m128i u) {
    __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(u, 16));
    __m128 low = _mm_cvtepi32_ps(_mm_and_si128(u, _mm_set1_epi32(0xffff)));
    return _mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low);
}

}  // namespace

float randomUniform(float lo, float hi) {
    uint32_t state = nextRandomState(generatorState.load(std::memory_order_relaxed));
    generatorState.store(state, std::memory_order_relaxed);
    return scaledRandom(state, lo, hi);
}

void randomUniformFill(float* out, int count, float lo, float hi) {
    uint32_t state = generatorState.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        state = nextRandomState(state);
        out[i] = scaledRandom(state, lo, hi);
    }
    generatorState.store(state, std::memory_order_relaxed);
}

namespace {

// The stereo noise in SSE2 lanes; with kCopy also the inputs copied to
// copyLeft and copyRight. Each group of frames is loaded whole before any
// of it is stored, so an output may be an input (its own or the other
// channel's) as long as the stretches are the same or apart.
template <bool kCopy>
uint32_t stereoNoiseSse2(uint32_t state, const float* inLeft, const float* inRight, float* copyLeft,
                         float* copyRight, float* outLeft, float* outRight, int count, float lo,
                         float hi) {
    int j = 0;
    if (count >= 4) {
        // Lane l of the left vector holds the state of draw 2(j + l) + 1, of
        // the right vector draw 2(j + l) + 2; eight steps move both to j + 4.
        constexpr RandomSkip kEight = randomSkipAhead(8);
        uint32_t draws[8];
        for (uint32_t& d : draws) d = state = nextRandomState(state);
        __m128i left = _mm_setr_epi32((int)draws[0], (int)draws[2], (int)draws[4], (int)draws[6]);
        __m128i right = _mm_setr_epi32((int)draws[1], (int)draws[3], (int)draws[5], (int)draws[7]);
        const __m128i multiplier = _mm_set1_epi32((int)kEight.multiplier);
        const __m128i increment = _mm_set1_epi32((int)kEight.increment);
        const __m128 range = _mm_set1_ps(hi - lo), scale = _mm_set1_ps(2.33e-10f),
                     base = _mm_set1_ps(lo);
        auto value = [&](__m128i lanes) {
            return _mm_add_ps(_mm_mul_ps(range, _mm_mul_ps(unsignedToFloat(lanes), scale)), base);
        };
        for (;;) {
            const __m128 dryLeft = _mm_loadu_ps(inLeft + j), dryRight = _mm_loadu_ps(inRight + j);
            if constexpr (kCopy) {
                _mm_storeu_ps(copyLeft + j, dryLeft);
                _mm_storeu_ps(copyRight + j, dryRight);
            }
            _mm_storeu_ps(outLeft + j, _mm_add_ps(dryLeft, value(left)));
            _mm_storeu_ps(outRight + j, _mm_add_ps(dryRight, value(right)));
            j += 4;
            if (j + 4 > count) break;
            left = _mm_add_epi32(multiplyLow(left, multiplier), increment);
            right = _mm_add_epi32(multiplyLow(right, multiplier), increment);
        }
        state = (uint32_t)_mm_cvtsi128_si32(_mm_shuffle_epi32(right, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    for (; j < count; ++j) {
        const float dryLeft = inLeft[j], dryRight = inRight[j];
        if constexpr (kCopy) {
            copyLeft[j] = dryLeft;
            copyRight[j] = dryRight;
        }
        state = nextRandomState(state);
        outLeft[j] = dryLeft + scaledRandom(state, lo, hi);
        state = nextRandomState(state);
        outRight[j] = dryRight + scaledRandom(state, lo, hi);
    }
    return state;
}

}  // namespace

uint32_t addRandomUniformStereoSse2(uint32_t state, const float* inLeft, const float* inRight,
                                    float* outLeft, float* outRight, int count, float lo,
                                    float hi) {
    return stereoNoiseSse2<false>(state, inLeft, inRight, nullptr, nullptr, outLeft, outRight,
                                  count, lo, hi);
}

uint32_t copyAndAddRandomUniformStereoSse2(uint32_t state, const float* inLeft,
                                           const float* inRight, float* copyLeft, float* copyRight,
                                           float* outLeft, float* outRight, int count, float lo,
                                           float hi) {
    return stereoNoiseSse2<true>(state, inLeft, inRight, copyLeft, copyRight, outLeft, outRight,
                                 count, lo, hi);
}

void addRandomUniformStereo(const float* inLeft, const float* inRight, float* outLeft,
                            float* outRight, int count, float lo, float hi) {
    // The path is asked at every call, never kept in a static of the
    // function (see vector_paths.h).
    const auto stereoNoise =
        avx2PathAvailable() ? addRandomUniformStereoAvx2 : addRandomUniformStereoSse2;
    uint32_t state = generatorState.load(std::memory_order_relaxed);
    state = stereoNoise(state, inLeft, inRight, outLeft, outRight, count, lo, hi);
    generatorState.store(state, std::memory_order_relaxed);
}

void copyAndAddRandomUniformStereo(const float* inLeft, const float* inRight, float* copyLeft,
                                   float* copyRight, float* outLeft, float* outRight, int count,
                                   float lo, float hi) {
    const auto stereoNoise =
        avx2PathAvailable() ? copyAndAddRandomUniformStereoAvx2 : copyAndAddRandomUniformStereoSse2;
    uint32_t state = generatorState.load(std::memory_order_relaxed);
    state =
        stereoNoise(state, inLeft, inRight, copyLeft, copyRight, outLeft, outRight, count, lo, hi);
    generatorState.store(state, std::memory_order_relaxed);
}

uint32_t randomState() {
    return generatorState.load(std::memory_order_relaxed);
}

void setRandomState(uint32_t state) {
    generatorState.store(state, std::memory_order_relaxed);
}
