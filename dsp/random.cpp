#include "dsp/random.h"

#include <atomic>

namespace {

std::atomic<uint32_t> generatorState{22222};

inline uint32_t nextState(uint32_t state) { return state * 196314165u + 907633515u; }

inline float scaled(uint32_t state, float lo, float hi) {
    return (hi - lo) * ((float)state * 2.33e-10f) + lo;
}

}  // namespace

float randomUniform(float lo, float hi) {
    uint32_t state = nextState(generatorState.load(std::memory_order_relaxed));
    generatorState.store(state, std::memory_order_relaxed);
    return scaled(state, lo, hi);
}

void randomUniformFill(float* out, int count, float lo, float hi) {
    uint32_t state = generatorState.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        state = nextState(state);
        out[i] = scaled(state, lo, hi);
    }
    generatorState.store(state, std::memory_order_relaxed);
}

uint32_t randomState() { return generatorState.load(std::memory_order_relaxed); }

void setRandomState(uint32_t state) { generatorState.store(state, std::memory_order_relaxed); }
