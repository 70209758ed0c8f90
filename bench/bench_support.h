// Setup shared by the benchmarks: reproducible noise, the counters that turn
// a pass's time into nanoseconds per sample or frame, and the plain timing
// of one filter kernel on a block.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_state.h"

// count samples of noise in -0.5..0.5 from a linear congruential generator,
// the same for the same seed on every run and platform.
inline std::vector<float> noiseBlock(int count, uint32_t seed) {
    std::vector<float> noise((size_t)count);
    for (float& x : noise) {
        seed = seed * 1664525u + 1013904223u;
        x = ((float)(seed >> 8) / 16777216.0f - 0.5f);
    }
    return noise;
}

// A saw chord plus a little noise, frames long; different seeds give
// different signals (one per channel).
inline std::vector<float> sawChordSignal(int frames, uint32_t seed) {
    std::vector<float> x((size_t)frames);
    uint32_t phase = seed, noise = seed * 7u + 1u;
    for (int i = 0; i < frames; ++i) {
        phase += 10713070u + seed;
        noise = noise * 1664525u + 1013904223u;
        x[(size_t)i] = (float)(int32_t)phase * 1e-10f + (float)((int32_t)noise >> 8) * 1e-9f;
    }
    return x;
}

// Seconds per iteration divided by items per iteration: shown as time per
// item (sample or frame).
inline benchmark::Counter timePerItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Time per frame and how many times faster than real time a block of frames
// at sampleRate is processed.
inline void reportPerFrame(benchmark::State& state, int frames, double sampleRate) {
    state.counters["ns_per_frame"] = timePerItem(frames);
    state.counters["realtime_x"] = benchmark::Counter(
        (double)frames / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kKernelBlock = 512;

// One kernel on a 512-sample block at 44100 Hz, cutoff 0.5 and resonance
// 0.5, fresh noise every pass; the record starts zeroed.
inline void kernelPerSample(benchmark::State& bench, int code) {
    auto state = std::make_unique<FilterState>();
    FilterKernel kernel = designFilter(44100, code, 0.5f, 0.5f, state.get());
    const std::vector<float> input = noiseBlock(kKernelBlock, 12345);
    std::vector<float> buffer(kKernelBlock);
    for (auto _ : bench) {
        std::memcpy(buffer.data(), input.data(), sizeof(float) * kKernelBlock);
        kernel(buffer.data(), kKernelBlock, state.get());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    bench.counters["per_sample"] = timePerItem(kKernelBlock);
}
