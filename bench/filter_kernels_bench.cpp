// Nanoseconds per sample of each recursive filter kernel: a 512-sample
// block at 44100 Hz, cutoff 0.5 and resonance 0.5, fresh noise every pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "tests/dsp/filter_type_lists.h"

namespace {

const bool registered = [] {
    for (const filter_test::NamedType& c : filter_test::recursiveFilterTypes())
        benchmark::RegisterBenchmark((std::string("FilterKernel/") + c.name).c_str(),
                                     kernelPerSample, c.code);
    return true;
}();

}  // namespace
