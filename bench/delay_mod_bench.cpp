// Nanoseconds per sample of the delay-line and modulation kernels: one
// channel, a 512-sample block at 44100 Hz, cutoff 0.5 and resonance 0.5,
// fresh noise every pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dsp/comb.h"
#include "dsp/delay.h"
#include "dsp/filter_design.h"
#include "dsp/filter_state.h"
#include "tests/dsp/filter_type_lists.h"

namespace {

constexpr int kBlock = kKernelBlock;

// The FM swing ramps within every block after a design; the steady case is
// kernelPerSample (the first pass takes over the depth).
void glideAfterDesign(benchmark::State& bench, int code) {
    auto state = std::make_unique<FilterState>();
    FilterKernel kernel = designFilter(44100, code, 0.5f, 0.5f, state.get());
    const std::vector<float> input = noiseBlock(kBlock, 12345);
    std::vector<float> buffer(kBlock);
    float cutoff = 0.5f;
    for (auto _ : bench) {
        // A redesign every 44 samples, as during a sweep: the read delay
        // glides all the time.
        for (int start = 0; start < kBlock; start += 44) {
            int n = kBlock - start < 44 ? kBlock - start : 44;
            cutoff = cutoff > 0.6f ? 0.4f : cutoff + 0.001f;
            designFilter(44100, code, cutoff, 0.5f, state.get());
            std::memcpy(buffer.data() + start, input.data() + start, sizeof(float) * (size_t)n);
            kernel(buffer.data() + start, n, state.get());
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    bench.counters["per_sample"] = timePerItem(kBlock);
}

const bool registered = [] {
    for (const filter_test::NamedType& c : filter_test::delayLineAndModulationTypes())
        benchmark::RegisterBenchmark((std::string("DelayModKernel/") + c.name).c_str(),
                                     kernelPerSample, c.code);
    for (int code : {kTypeCodeComb5x, kTypeCodeDelay})
        benchmark::RegisterBenchmark(
            (std::string("DelayModKernel/") + filter_test::typeNameOf(code) + " gliding").c_str(),
            glideAfterDesign, code);
    return true;
}();

}  // namespace
