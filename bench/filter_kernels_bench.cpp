// Nanoseconds per sample of each recursive filter kernel: a 512-sample
// block at 44100 Hz, cutoff 0.5 and resonance 0.5, fresh noise every pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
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
    {"LP 30dB", 0},      {"HP 30dB", 1},      {"BP 15dB", 2},     {"BR", 3},
    {"EQ Peak 1", 4},    {"EQ Low shelf", 6}, {"EQ Hi shelf", 7}, {"LP Fat", 8},
    {"LP Fat oct", 10},  {"M-Shape", 11},     {"EQ Peak 2", 12},  {"W-Shape", 15},
    {"EQ Loudness", 16}, {"VOC IEAOU 1", 17}, {"VOC A", 18},      {"VOC U", 19},
    {"VOC E", 20},       {"VOC I", 21},       {"VOC O", 22},      {"Phaser", 23},
    {"LP Elliptic", 26}, {"HP Elliptic", 27}, {"LP 12dB", 28},    {"HP 12dB", 29},
    {"BP 6dB", 30},      {"LP Moog", 42},     {"Allpass", 65},    {"EQ Block", 66},
    {"VOC IEAOU 2", 70}, {"LP Analog", 80},   {"HP Analog", 81},  {"BP Analog", 82},
    {"BR Analog", 83},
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

const bool registered = [] {
    for (const KernelCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("FilterKernel/") + c.name).c_str(),
                                     kernelPerSample, c.code);
    return true;
}();

}  // namespace
