// The whole processReplacing per filter type and per distortion type: one
// stereo block of 512 frames at 44100 Hz, separate input and output buffers,
// cutoff 0.5, resonance 0.5, Mix 1, after the smoothing has settled. Each
// row reports nanoseconds per frame and the realtime factor (seconds of
// audio per second of one core).
//
//   Process/Filter/<type>        distortion off
//   Process/Distortion/<type>    filter "off", drive 0.5, before the filter;
//                                minus Process/Filter/off, this is what the
//                                distortion type adds
//   Process/Binary/<type>        the same, through vornak.so loaded by the host
//                                library (the exported entry and the process
//                                pointer, as a host calls it)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "formats/vst2/mx_audio.h"

#ifdef VORNAK_PLUGIN_PATH
#include "host/plugin_host.h"
#endif

namespace {

constexpr int kFrames = 512;
constexpr float kSampleRate = 44100.0f;
constexpr int kSettleBlocks = 64;  // the smoothing is within 0.001 after ~8 blocks

VstIntPtr silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

float menuValue(int entry) {
    return ((float)entry + 0.5f) / 100.0f;
}

struct Settings {
    int filterEntry;
    int distortionType;
};

void setUp(auto&& setParameter, Settings s) {
    setParameter(kParamFiltType, menuValue(s.filterEntry));
    setParameter(kParamCutoff, 0.5f);
    setParameter(kParamReso, 0.5f);
    setParameter(kParamDistType, menuValue(s.distortionType));
    setParameter(kParamDrive, 0.5f);
    setParameter(kParamDistRout, 0.0f);
    setParameter(kParamMix, 1.0f);
    setParameter(kParamBypass, 0.0f);
}

void processDirect(benchmark::State& state, Settings s) {
    auto fx = std::make_unique<MxAudio>(silentHost);
    fx->setSampleRate(kSampleRate);
    fx->setBlockSize(kFrames);
    setUp([&](int i, float v) { fx->setParameter(i, v); }, s);
    std::vector<float> inL = sawChordSignal(kFrames, 1), inR = sawChordSignal(kFrames, 2),
                       outL(kFrames), outR(kFrames);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    for (int i = 0; i < kSettleBlocks; ++i) fx->processReplacing(inputs, outputs, kFrames);
    for (auto _ : state) {
        fx->processReplacing(inputs, outputs, kFrames);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, kFrames, kSampleRate);
}

#ifdef VORNAK_PLUGIN_PATH
void processBinary(benchmark::State& state, Settings s) {
    PluginHost host;
    if (!host.load(VORNAK_PLUGIN_PATH)) {
        state.SkipWithError(host.error().c_str());
        return;
    }
    host.open();
    host.setSampleRate(kSampleRate);
    host.setBlockSize(kFrames);
    host.mainsChanged(true);
    setUp([&](int i, float v) { host.setParameter(i, v); }, s);
    AudioBuffers buffers(2, 2, kFrames);
    std::vector<float> inL = sawChordSignal(kFrames, 1), inR = sawChordSignal(kFrames, 2);
    std::copy(inL.begin(), inL.end(), buffers.input(0));
    std::copy(inR.begin(), inR.end(), buffers.input(1));
    AEffect* effect = host.effect();
    float** inputs = buffers.inputPointers();
    float** outputs = buffers.outputPointers();
    for (int i = 0; i < kSettleBlocks; ++i)
        effect->processReplacing(effect, inputs, outputs, kFrames);
    for (auto _ : state) {
        effect->processReplacing(effect, inputs, outputs, kFrames);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, kFrames, kSampleRate);
}
#endif

const bool registered = [] {
    for (int entry = 0; entry < kFilterTypeCount; ++entry)
        benchmark::RegisterBenchmark(
            (std::string("Process/Filter/") + filterTypeNames[entry]).c_str(), processDirect,
            Settings{entry, 0});
    for (int type = 0; type < kDistortionTypeCount; ++type)
        benchmark::RegisterBenchmark(
            (std::string("Process/Distortion/") + distortionTypeNames[type]).c_str(), processDirect,
            Settings{0, type});
#ifdef VORNAK_PLUGIN_PATH
    for (int entry : {0, 1, 4, 39})
        benchmark::RegisterBenchmark(
            (std::string("Process/Binary/") + filterTypeNames[entry]).c_str(), processBinary,
            Settings{entry, 0});
#endif
    return true;
}();

}  // namespace
