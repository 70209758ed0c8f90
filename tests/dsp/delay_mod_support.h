// Small tools for the delay, modulation and distortion tests: zeroed
// records, noise, bit comparison, and the long noise runs of the stability
// tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_state.h"

namespace delay_mod_test {

inline std::unique_ptr<FilterState> freshRecord() {
    auto state = std::make_unique<FilterState>();
    std::memset(state->w, 0, sizeof state->w);
    return state;
}

inline std::unique_ptr<FilterState> copyRecord(const FilterState& source) {
    auto state = std::make_unique<FilterState>();
    std::memcpy(state->w, source.w, sizeof state->w);
    return state;
}

inline bool sameBits(const float* a, const float* b, size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(float)) == 0;
}

inline bool sameRecord(const FilterState& a, const FilterState& b) {
    return sameBits(a.w, b.w, kFilterStateWords);
}

// A cheap deterministic generator: uniform values in [-amplitude, amplitude).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next(float amplitude) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return ((float)(state_ >> 8) * (1.0f / 8388608.0f) - 1.0f) * amplitude;
    }
    void fill(float* out, int count, float amplitude) {
        for (int i = 0; i < count; ++i) out[i] = next(amplitude);
    }
    std::vector<float> block(int count, float amplitude) {
        std::vector<float> out(count);
        fill(out.data(), count, amplitude);
        return out;
    }
    uint32_t nextInt(uint32_t bound) {
        next(1.0f);
        return state_ % bound;
    }

private:
    uint32_t state_;
};

struct NoiseRun {
    bool finite = true;
    float peak = 0.0f;
};

// Runs process(block, count) over `samples` samples of white noise at
// ±amplitude in blocks of 512 and records the largest output magnitude.
template <class Process>
NoiseRun runNoise(Process process, long samples, float amplitude, uint32_t seed) {
    NoiseRun run;
    Noise noise(seed);
    float block[512];
    for (long done = 0; done < samples; done += 512) {
        int n = (int)std::min<long>(512, samples - done);
        noise.fill(block, n, amplitude);
        process(block, n);
        for (int i = 0; i < n; ++i) {
            float a = std::fabs(block[i]);
            if (!std::isfinite(block[i])) run.finite = false;
            if (a > run.peak) run.peak = a;
        }
        if (!run.finite) break;
    }
    return run;
}

}  // namespace delay_mod_test
