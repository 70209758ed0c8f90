// Nanoseconds per stereo frame of the distortion stage, per type: two
// 512-sample channels at drive 0.5, fresh noise every pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dsp/distortion.h"

namespace {

constexpr int kBlock = 512;

// The stage is built and set up once, outside the timed loop, so whatever state it keeps carries
// over from pass to pass.
void distortionPerFrame(benchmark::State& bench, int type) {
    Distortion stage;
    stage.setType(type);
    stage.setParameter(0, 0.5f);
    const std::vector<float> inLeft = noiseBlock(kBlock, 1), inRight = noiseBlock(kBlock, 2);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : bench) {
        // process() works in place, so both channels are refilled first; otherwise each pass would
        // distort the output of the one before. The two copies count in the measured time.
        std::memcpy(left.data(), inLeft.data(), sizeof(float) * kBlock);
        std::memcpy(right.data(), inRight.data(), sizeof(float) * kBlock);
        stage.process(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    // One pass handles 512 frames, so a pass of 5120 ns shows as 10 ns.
    bench.counters["per_frame"] = timePerItem(kBlock);
}

// Initialising this constant registers one benchmark per type before main() runs.
const bool registered = [] {
    for (int type = 0; type < kDistortionTypeCount; ++type)
        benchmark::RegisterBenchmark(
            (std::string("Distortion/") + distortionTypeNames[type]).c_str(), distortionPerFrame,
            type);
    return true;
}();

}  // namespace
