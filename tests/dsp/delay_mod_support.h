// Small tools for the delay, modulation and distortion tests: zeroed
// records, noise, bit comparison, the long noise runs of the stability
// tests, the checks every delay-line type must pass, the comparison of a
// kernel with its plain loop across redesigns, and the diffuser's
// one-sample loop its faster kernel is compared with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/delay.h"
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
        std::vector<float> out((size_t)count);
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

// Five seconds of noise at every corner of cutoff, resonance and sample
// rate: the output stays finite (large peaks are printed, not failed).
inline void expectFiniteOnNoiseAtEverySetting(int code) {
    for (float cutoff : {0.0f, 0.5f, 1.0f})
        for (float resonance : {0.0f, 0.5f, 1.0f})
            for (int rate : {22050, 44100, 96000, 192000}) {
                auto state = freshRecord();
                FilterKernel kernel = designFilter(rate, code, cutoff, resonance, state.get());
                auto run = runNoise([&](float* b, int n) { kernel(b, n, state.get()); }, 5L * rate,
                                    0.5f, (uint32_t)(code + rate));
                EXPECT_TRUE(run.finite) << code << " " << cutoff << " " << resonance << " " << rate;
                if (run.peak > 1000.0f)
                    std::printf("code %d cutoff %g resonance %g at %d Hz peaks at %g\n", code,
                                cutoff, resonance, rate, run.peak);
            }
}

// After warmUp samples of noise (from noiseSeed), a call with no samples
// touches neither the buffer nor the record.
inline void expectEmptyBlockChangesNothing(int code, uint32_t noiseSeed, int warmUp) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, code, 0.4f, 0.7f, state.get());
    Noise noise(noiseSeed);
    std::vector<float> x = noise.block(warmUp, 0.5f);
    kernel(x.data(), warmUp, state.get());
    auto before = copyRecord(*state);
    float sample = 0.25f;
    kernel(&sample, 0, state.get());
    EXPECT_EQ(sample, 0.25f);
    EXPECT_TRUE(sameRecord(*state, *before)) << code;
}

// rounds runs of blocks noise blocks through the type's kernel and through
// reference (a plain loop with the kernel's signature) on two copies of one
// record, at a random rate and settings; both must give the same output and
// the same record, bit for bit. Redesigns come at random moments: some
// right after another (glide length 0), some after several blocks (a glide
// that spans kernel calls).
template <class Reference>
void expectMatchesReferenceAcrossRedesigns(Noise& rng, int code, int rounds, int blocks,
                                           Reference reference) {
    static constexpr int kRates[] = {22050, 44100, 48000, 96000, 192000};
    auto setting = [&] {
        uint32_t pick = rng.nextInt(10);
        return pick == 0 ? 0.0f : pick == 1 ? 1.0f : rng.next(0.5f) + 0.5f;
    };
    for (int round = 0; round < rounds; ++round) {
        int rate = kRates[rng.nextInt(5)];
        auto fast = freshRecord();
        FilterKernel kernel = designFilter(rate, code, setting(), setting(), fast.get());
        auto plain = copyRecord(*fast);
        for (int block = 0; block < blocks; ++block) {
            if (rng.nextInt(3) == 0) {
                float c = setting(), q = setting();
                kernel = designFilter(rate, code, c, q, fast.get());
                designFilter(rate, code, c, q, plain.get());
            }
            int n = (int)rng.nextInt(1001);
            float amplitude = rng.nextInt(5) == 0 ? 8.0f : 0.5f;
            std::vector<float> a = rng.block(n, amplitude), b = a;
            kernel(a.data(), n, fast.get());
            reference(b.data(), n, plain.get());
            ASSERT_TRUE(sameBits(a.data(), b.data(), (size_t)n)) << code << " round " << round;
            ASSERT_TRUE(sameRecord(*fast, *plain)) << code << " round " << round;
        }
    }
}

// The diffuser's steps for one sample at a time, whatever the tap count.
inline void plainDiffuser(float* x, int count, FilterState* s) {
    float* w = s->w;
    float* line = w + kDiffuserWordDelayLine;
    int n = (int)w[kDiffuserWordTapCount], half = n / 2;
    int wi = (int)w[kDiffuserWordWritePos];
    for (int j = 0; j < count; ++j) {
        line[wi] = x[j] + 0.000001f;
        float plus = 0.0f, minus = 0.0f;
        for (int i = 0; i < half; ++i) plus += line[(wi - (int)w[30 + i]) & 32767];
        for (int i = half; i < n; ++i) minus += line[(wi - (int)w[30 + i]) & 32767];
        float sum = plus - minus;
        float m = sum * w[11] * w[14] + (1.0f - w[14]) * w[21];
        w[21] = m;
        line[wi] = line[wi] - m;
        x[j] = sum * w[13] * w[9];
        wi = (wi + 1) & 32767;
    }
    w[20] = (float)wi;
}

}  // namespace delay_mod_test
