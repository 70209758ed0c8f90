// The stereo kernels of the recursive families against the limits of the
// core they run on: one 512-frame block of both channels per pass at
// 44100 Hz, cutoff 0.5, resonance 0.5 (the copy of the fresh input into the
// buffers included). Each row shows
//
//   cycles_per_frame   measured: nanoseconds per frame times the measured
//                      clock (core_timing.h)
//   latency_floor      cycles per frame of the recursion's critical path:
//                      the adds, multiplies, divides and masks one sample's
//                      result passes before the next sample's can start,
//                      timed as a chain of those operations in that order
//                      on this core (VORNAK_CHAIN_CYCLES). No schedule of
//                      the written operations runs a frame faster.
//   throughput_floor   the stereo form's vector adds, multiplies and
//                      divides per frame over the measured issue rate of
//                      independent ones: the time the arithmetic alone
//                      takes if nothing waited (shuffles, loads and stores
//                      not counted, so it is a lower bound)
//   of_floor           cycles_per_frame over the higher of the two floors
//
//   StereoKernel/<type>          the stereo form the driver runs
//   StereoKernelTwoLane/<type>   the biquad pairs' and the phaser's form
//                                before the four-lane wavefront, for the
//                                comparison in the same run
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/core_timing.h"
#include "bench/two_lane_kernels.h"
#include "dsp/biquad.h"
#include "dsp/filter_design.h"
#include "dsp/ladder.h"
#include "dsp/phaser.h"
#include "dsp/svf.h"
#include "tests/dsp/filter_type_lists.h"

namespace {

// The critical path of one frame (cycles, measured once) and the
// arithmetic of the stereo form.
struct KernelCost {
    FilterStereoKernel kernel;
    double (*chain)();
    int vectorOps;  // adds, multiplies, divides and masks per frame
};

#define MUL "mulss %1, %0\n\t"
#define ADD "addss %2, %0\n\t"
#define DIV "divss %1, %0\n\t"
#define MASK "andps %3, %0\n\t"
double sectionChain() {
    static const double c = VORNAK_CHAIN_CYCLES(MUL ADD ADD ADD);
    return c;
}
double svfChain() {
    static const double c = VORNAK_CHAIN_CYCLES(MUL ADD ADD ADD MUL ADD);
    return c;
}
double saturatingSvfChain() {
    static const double c = VORNAK_CHAIN_CYCLES(MUL ADD MUL MASK MUL ADD DIV ADD ADD MUL ADD);
    return c;
}
double ladderChain() {
    static const double c =
        VORNAK_CHAIN_CYCLES(MUL ADD ADD MUL ADD ADD MUL ADD ADD MUL ADD ADD MUL ADD);
    return c;
}
#undef MUL
#undef ADD
#undef DIV
#undef MASK

// Biquad sections: y = c0·x + p1 + p3 with p1 = c3·y + c1·x, so a sample
// waits one multiply and three adds for the one before. The four-lane forms
// run both sections of both channels in one set of vector operations.
constexpr KernelCost kCosts[] = {
    // offset add, 5 multiplies and 4 adds of the sections, gain
    {biquadSeriesStereoKernel, sectionChain, 11},
    // the same and the sum of the two sections
    {biquadParallelStereoKernel, sectionChain, 12},
    // the same and input + v - u
    {phaserStereoKernel, sectionChain, 13},
    // band → f·band → low → high (two subtractions) → f·high → band
    {svfStereoKernel, svfChain, 14},
    // band → f·band + low → ·(2f + 1) → |t|·2f + 1 → t / … → high → band
    {saturatingSvfStereoKernel, saturatingSvfChain, 20},
    // y4 → k·y4 → u0 (a subtraction) → four stages of (u + in)·a - p·y
    {ladderStereoKernel, ladderChain, 29},
};

struct Floors {
    double latency, throughput;
};

Floors floorsOf(const KernelCost& c) {
    const CoreTiming& t = coreTiming();
    return {c.chain(), c.vectorOps / t.vectorOpsPerCycle};
}

// The two-lane form's arithmetic: both sections one after the other.
int twoLaneOps(FilterStereoKernel kernel) {
    return kernel == biquadSeriesStereoKernel ? 20 : kernel == biquadParallelStereoKernel ? 21 : 22;
}

void timeStereo(benchmark::State& state, int code, FilterStereoKernel kernel, Floors floors) {
    auto left = std::make_unique<FilterState>(), right = std::make_unique<FilterState>();
    std::memset(left.get(), 0, sizeof(FilterState));
    std::memset(right.get(), 0, sizeof(FilterState));
    designFilter(44100, code, 0.5f, 0.5f, left.get());
    copyFilterDesign(left.get(), right.get());
    const std::vector<float> inL = noiseBlock(kKernelBlock, 1), inR = noiseBlock(kKernelBlock, 2);
    std::vector<float> l(kKernelBlock), r(kKernelBlock);
    for (auto _ : state) {
        std::memcpy(l.data(), inL.data(), sizeof(float) * kKernelBlock);
        std::memcpy(r.data(), inR.data(), sizeof(float) * kKernelBlock);
        kernel(l.data(), r.data(), kKernelBlock, left.get(), right.get());
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    const double clock = coreTiming().cyclesPerNs;
    state.counters["ns_per_frame"] = timePerItem(kKernelBlock);
    // Cycles per frame: seconds per iteration · 1e9 · clock / frames.
    state.counters["cycles_per_frame"] = benchmark::Counter(
        kKernelBlock / (1e9 * clock),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["latency_floor"] = floors.latency;
    state.counters["throughput_floor"] = floors.throughput;
    state.counters["of_floor"] = benchmark::Counter(
        kKernelBlock * std::max(floors.latency, floors.throughput) / (1e9 * clock),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

FilterStereoKernel twoLaneFormOf(FilterStereoKernel kernel) {
    if (kernel == biquadSeriesStereoKernel) return two_lane::series;
    if (kernel == biquadParallelStereoKernel) return two_lane::parallel;
    if (kernel == phaserStereoKernel) return two_lane::phaser;
    return nullptr;
}

const bool registered = [] {
    for (const filter_test::NamedType& type : filter_test::recursiveFilterTypes()) {
        auto probe = std::make_unique<FilterState>();
        std::memset(probe.get(), 0, sizeof(FilterState));
        FilterStereoKernel kernel =
            stereoKernelOf(designFilter(44100, type.code, 0.5f, 0.5f, probe.get()));
        const KernelCost* cost = nullptr;
        for (const KernelCost& c : kCosts)
            if (c.kernel == kernel) cost = &c;
        if (!cost) continue;
        int code = type.code;
        benchmark::RegisterBenchmark((std::string("StereoKernel/") + type.name).c_str(),
                                     [code, cost](benchmark::State& s) {
                                         timeStereo(s, code, cost->kernel, floorsOf(*cost));
                                     });
        if (FilterStereoKernel old = twoLaneFormOf(kernel)) {
            KernelCost before = *cost;
            before.vectorOps = twoLaneOps(kernel);
            benchmark::RegisterBenchmark((std::string("StereoKernelTwoLane/") + type.name).c_str(),
                                         [code, old, before](benchmark::State& s) {
                                             timeStereo(s, code, old, floorsOf(before));
                                         });
        }
    }
    return true;
}();

}  // namespace
