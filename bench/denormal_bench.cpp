// Does any filter or distortion type slow down on denormal numbers? Each
// type processes a second of loud noise and then a minute of silence (the
// decay where denormals would appear), against the same minute of noise,
// through the whole processReplacing at 44100 Hz. Besides the time per
// frame, each run counts the subnormal output samples of the timed minute
// and the subnormal words left in the two filter records and the
// distortion memory, to show whether the 1e-6 and 1e-5 offsets and the
// driver's noise keep the feedback out of the denormal range.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/distortion.h"
#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "formats/vst2/mx_audio.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;
constexpr long kLoudFrames = 44100;
constexpr long kMinuteFrames = 60 * 44100;

VstIntPtr silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

struct Noise {
    uint32_t state = 99991;
    float next() {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / 8388608.0f - 1.0f;
    }
};

long subnormalWords(const float* words, long count) {
    long n = 0;
    for (long i = 0; i < count; ++i) n += std::fpclassify(words[i]) == FP_SUBNORMAL;
    return n;
}

// One setting: a filter menu entry and a distortion type (drive 0.8, before
// the filter), cutoff 0.3 and resonance 0.8 for long decays.
struct Setting {
    int filterEntry;
    int distortionType;
};

// Loud noise (untimed), then a timed minute of silence or of noise.
void runMinute(benchmark::State& state, Setting setting, bool silence) {
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[2] = {left.data(), right.data()};
    long subnormalOutputs = 0, stateSubnormals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<MxAudio>(silentHost);
        fx->setSampleRate(kRate);
        fx->setParameter(kParamFiltType, ((float)setting.filterEntry + 0.5f) / 100.0f);
        fx->setParameter(kParamDistType, ((float)setting.distortionType + 0.5f) / 100.0f);
        fx->setParameter(kParamDrive, 0.8f);
        fx->setParameter(kParamCutoff, 0.3f);
        fx->setParameter(kParamReso, 0.8f);
        fx->setParameter(kParamMix, 1.0f);
        Noise noise;
        for (long done = 0; done < kLoudFrames; done += kBlock) {
            for (int j = 0; j < kBlock; ++j)
                left[(size_t)j] = noise.next(), right[(size_t)j] = noise.next();
            fx->processReplacing(channels, channels, kBlock);
        }
        subnormalOutputs = 0;
        state.ResumeTiming();

        for (long done = 0; done < kMinuteFrames; done += kBlock) {
            for (int j = 0; j < kBlock; ++j) {
                left[(size_t)j] = silence ? 0.0f : noise.next();
                right[(size_t)j] = silence ? 0.0f : noise.next();
            }
            fx->processReplacing(channels, channels, kBlock);
            subnormalOutputs +=
                subnormalWords(left.data(), kBlock) + subnormalWords(right.data(), kBlock);
        }

        state.PauseTiming();
        stateSubnormals = subnormalWords(fx->engine().driver().leftState.w, kFilterStateWords) +
                          subnormalWords(fx->engine().driver().rightState.w, kFilterStateWords) +
                          subnormalWords(fx->engine().driver().distortion->memory, 2);
        fx.reset();
        state.ResumeTiming();
    }
    double frames = (double)state.iterations() * kMinuteFrames;
    state.counters["ns_per_frame"] = benchmark::Counter(
        frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["subnormal_out"] = (double)subnormalOutputs;
    state.counters["subnormal_state"] = (double)stateSubnormals;
}

// The kernel alone on true zeros, without the driver's noise: only its own
// 1e-6 offset keeps the feedback away from denormals.
void runKernelMinute(benchmark::State& state, int filterEntry, bool silence) {
    std::vector<float> samples(kBlock);
    auto record = std::make_unique<FilterState>();
    long subnormalOutputs = 0, stateSubnormals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *record = FilterState{};
        FilterKernel kernel =
            designFilter((int)kRate, filterTypeCodes[filterEntry], 0.3f, 0.8f, record.get());
        Noise noise;
        for (long done = 0; done < kLoudFrames; done += kBlock) {
            for (float& x : samples) x = noise.next();
            kernel(samples.data(), kBlock, record.get());
        }
        subnormalOutputs = 0;
        state.ResumeTiming();
        for (long done = 0; done < kMinuteFrames; done += kBlock) {
            for (float& x : samples) x = silence ? 0.0f : noise.next();
            kernel(samples.data(), kBlock, record.get());
            subnormalOutputs += subnormalWords(samples.data(), kBlock);
        }
        state.PauseTiming();
        stateSubnormals = subnormalWords(record->w, kFilterStateWords);
        state.ResumeTiming();
    }
    double frames = (double)state.iterations() * kMinuteFrames;
    state.counters["ns_per_frame"] = benchmark::Counter(
        frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["subnormal_out"] = (double)subnormalOutputs;
    state.counters["subnormal_state"] = (double)stateSubnormals;
}

// Each filter type with the distortion off, then each distortion type with
// the filter off; silence and noise side by side.
int registerAll() {
    auto add = [](const std::string& name, Setting setting) {
        for (bool silence : {true, false}) {
            benchmark::RegisterBenchmark(
                ("Denormal/" + name + (silence ? "/silence" : "/noise")).c_str(),
                [setting, silence](benchmark::State& s) { runMinute(s, setting, silence); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    };
    for (int entry = 1; entry < kFilterTypeCount; ++entry)
        add(std::string("filter ") + filterTypeNames[entry], {entry, 0});
    for (int type = 1; type < kDistortionTypeCount; ++type)
        add(std::string("distortion ") + distortionTypeNames[type], {0, type});
    for (int entry = 1; entry < kFilterTypeCount; ++entry)
        for (bool silence : {true, false})
            benchmark::RegisterBenchmark(
                ("DenormalKernel/" + std::string(filterTypeNames[entry]) +
                 (silence ? "/silence" : "/noise"))
                    .c_str(),
                [entry, silence](benchmark::State& s) { runKernelMinute(s, entry, silence); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
    return 0;
}

[[maybe_unused]] const int registered = registerAll();

}  // namespace
