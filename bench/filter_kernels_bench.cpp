// Nanoseconds per sample of each recursive filter kernel: a 512-sample
// block at 44100 Hz, cutoff 0.5 and resonance 0.5, fresh noise every pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"

namespace {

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

const bool registered = [] {
    for (const KernelCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("FilterKernel/") + c.name).c_str(),
                                     kernelPerSample, c.code);
    return true;
}();

}  // namespace
