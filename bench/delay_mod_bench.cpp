// Nanoseconds per sample of the delay-line and modulation kernels: one
// channel, a 512-sample block at 44100 Hz, cutoff 0.5 and resonance 0.5,
// fresh noise every pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_state.h"

namespace {

constexpr int kBlock = 512;

struct KernelCase {
    const char* name;
    int code;
};

constexpr KernelCase kCases[] = {
    {"Comb 2x", 33},     {"Comb 3x", 34},      {"Comb 5x", 64}, {"Resonator", 32},
    {"Diffuser 8x", 60}, {"Diffuser 32x", 56}, {"Delay", 55},   {"Resample", 41},
    {"AM", 35},          {"FM Sine", 36},      {"FM Tri", 37},  {"FM Saw", 38},
    {"FM Square", 40},
};

std::vector<float> noiseBlock() {
    std::vector<float> noise(kBlock);
    uint32_t seed = 12345;
    for (float& x : noise) {
        seed = seed * 1664525u + 1013904223u;
        x = ((float)(seed >> 8) / 16777216.0f - 0.5f);
    }
    return noise;
}

void kernelPerSample(benchmark::State& bench, int code) {
    auto state = std::make_unique<FilterState>();
    std::memset(state->w, 0, sizeof state->w);
    FilterKernel kernel = designFilter(44100, code, 0.5f, 0.5f, state.get());
    const std::vector<float> input = noiseBlock();
    std::vector<float> buffer(kBlock);
    for (auto _ : bench) {
        std::memcpy(buffer.data(), input.data(), sizeof(float) * kBlock);
        kernel(buffer.data(), kBlock, state.get());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    bench.counters["per_sample"] =
        benchmark::Counter((double)kBlock, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// The FM swing ramps within every block after a design; the steady case is
// the one above (the first pass takes over the depth).
void glideAfterDesign(benchmark::State& bench, int code) {
    auto state = std::make_unique<FilterState>();
    std::memset(state->w, 0, sizeof state->w);
    FilterKernel kernel = designFilter(44100, code, 0.5f, 0.5f, state.get());
    const std::vector<float> input = noiseBlock();
    std::vector<float> buffer(kBlock);
    float cutoff = 0.5f;
    for (auto _ : bench) {
        // A redesign every 44 samples, as during a sweep: the read delay
        // glides all the time.
        for (int start = 0; start < kBlock; start += 44) {
            int n = kBlock - start < 44 ? kBlock - start : 44;
            cutoff = cutoff > 0.6f ? 0.4f : cutoff + 0.001f;
            designFilter(44100, code, cutoff, 0.5f, state.get());
            std::memcpy(buffer.data() + start, input.data() + start, sizeof(float) * n);
            kernel(buffer.data() + start, n, state.get());
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    bench.counters["per_sample"] =
        benchmark::Counter((double)kBlock, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

const bool registered = [] {
    for (const KernelCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("DelayModKernel/") + c.name).c_str(),
                                     kernelPerSample, c.code);
    for (const KernelCase& c : {KernelCase{"Comb 5x", 64}, KernelCase{"Delay", 55}})
        benchmark::RegisterBenchmark((std::string("DelayModKernel/") + c.name + " gliding").c_str(),
                                     glideAfterDesign, c.code);
    return true;
}();

}  // namespace
