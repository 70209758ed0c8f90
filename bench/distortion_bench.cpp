// Nanoseconds per stereo frame of the distortion stage, per type: two
// 512-sample channels at drive 0.5, fresh noise every pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsp/distortion.h"

namespace {

constexpr int kBlock = 512;

std::vector<float> noiseBlock(uint32_t seed) {
    std::vector<float> noise(kBlock);
    for (float& x : noise) {
        seed = seed * 1664525u + 1013904223u;
        x = ((float)(seed >> 8) / 16777216.0f - 0.5f);
    }
    return noise;
}

void distortionPerFrame(benchmark::State& bench, int type) {
    Distortion stage;
    stage.setType(type);
    stage.setParameter(0, 0.5f);
    const std::vector<float> inLeft = noiseBlock(1), inRight = noiseBlock(2);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : bench) {
        std::memcpy(left.data(), inLeft.data(), sizeof(float) * kBlock);
        std::memcpy(right.data(), inRight.data(), sizeof(float) * kBlock);
        stage.process(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    bench.counters["per_frame"] =
        benchmark::Counter((double)kBlock, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

const bool registered = [] {
    for (int type = 0; type < kDistortionTypeCount; ++type)
        benchmark::RegisterBenchmark(
            (std::string("Distortion/") + distortionTypeNames[type]).c_str(), distortionPerFrame,
            type);
    return true;
}();

}  // namespace
