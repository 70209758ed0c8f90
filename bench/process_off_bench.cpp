// The whole processReplacing for one 512-frame stereo block at 44100 Hz with
// the filter "off": the fixed cost of the driver (dry copies, noise, control
// ticks, mix) that every filter type pays on top of its kernel.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "formats/vst2/mx_audio.h"

namespace {

constexpr int kFrames = 512;
constexpr double kSampleRate = 44100.0;

VstIntPtr silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

void ProcessReplacingOff(benchmark::State& state) {
    auto fx = std::make_unique<MxAudio>(silentHost);
    fx->setSampleRate((float)kSampleRate);
    fx->setParameter(kParamFiltType, 0.005f);  // "off"
    std::vector<float> left(kFrames), right(kFrames);
    for (int j = 0; j < kFrames; ++j) {
        left[(size_t)j] = 0.25f * (float)(j % 100) / 100.0f;
        right[(size_t)j] = -left[(size_t)j];
    }
    float* channels[2] = {left.data(), right.data()};
    // Settle the smoothing first, so the measurement sees the steady state.
    for (int i = 0; i < 2000; ++i) fx->processReplacing(channels, channels, kFrames);

    for (auto _ : state) {
        fx->processReplacing(channels, channels, kFrames);
        benchmark::ClobberMemory();
    }
    double frames = (double)state.iterations() * kFrames;
    state.SetItemsProcessed((int64_t)frames);
    state.counters["ns_per_frame"] = benchmark::Counter(
        frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] =
        benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(ProcessReplacingOff);

}  // namespace
