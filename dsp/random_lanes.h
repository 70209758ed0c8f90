// The vector forms of addRandomUniformStereo and
// copyAndAddRandomUniformStereo (random.h), one per vector
// width (vector_paths.h), on an explicit generator state: each takes the
// state before the first draw and answers the state after the last, with
// the outputs and the state of 2·count calls of randomUniform. Exposed so
// that tests can run every path the machine has.
#pragma once

#include <cstdint>

// The generator: state·196314165 + 907633515, modulo 2^32.
constexpr uint32_t kRandomMultiplier = 196314165u;
constexpr uint32_t kRandomIncrement = 907633515u;

inline uint32_t nextRandomState(uint32_t state) {
    return state * kRandomMultiplier + kRandomIncrement;
}

// n steps at once: state·A^n + C·(A^(n-1) + ... + A + 1), modulo 2^32.
struct RandomSkip {
    uint32_t multiplier, increment;
};
constexpr RandomSkip randomSkipAhead(int n) {
    RandomSkip s{1u, 0u};
    for (int i = 0; i < n; ++i)
        s = {s.multiplier * kRandomMultiplier, s.increment * kRandomMultiplier + kRandomIncrement};
    return s;
}

// A state as a value from lo to about lo + 1.00073·(hi - lo).
inline float scaledRandom(uint32_t state, float lo, float hi) {
    return (hi - lo) * ((float)state * 2.33e-10f) + lo;
}

uint32_t addRandomUniformStereoSse2(uint32_t state, const float* inLeft, const float* inRight,
                                    float* outLeft, float* outRight, int count, float lo, float hi);

// Eight frames per pass. Only where avx2PathAvailable(); elsewhere the SSE2
// form.
uint32_t addRandomUniformStereoAvx2(uint32_t state, const float* inLeft, const float* inRight,
                                    float* outLeft, float* outRight, int count, float lo, float hi);

// The forms of copyAndAddRandomUniformStereo (random.h), as above.
uint32_t copyAndAddRandomUniformStereoSse2(uint32_t state, const float* inLeft,
                                           const float* inRight, float* copyLeft, float* copyRight,
                                           float* outLeft, float* outRight, int count, float lo,
                                           float hi);
uint32_t copyAndAddRandomUniformStereoAvx2(uint32_t state, const float* inLeft,
                                           const float* inRight, float* copyLeft, float* copyRight,
                                           float* outLeft, float* outRight, int count, float lo,
                                           float hi);
