// Vornak beside other VST 2.4 effects from Debian, all loaded through the
// host library and timed the same way: one 512-frame stereo block at
// 44100 Hz per call, separate input and output buffers, after 64 blocks of
// warm-up. A mono peer runs as two instances, one per channel, so every row
// is the cost of one stereo frame. Peers that are not installed are
// reported as skipped (apt-get install lsp-plugins-vst dpf-plugins-vst
// zam-plugins zynaddsubfx-vst).
//
//   Peers/vornak/<type>    the built vornak.so at cutoff 0.5 (about 1 kHz),
//                          resonance 0.5, drive 0.5, Mix 1
//   Peers/<peer>           the peer with the settings below
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host/plugin_host.h"

namespace {

constexpr int kFrames = 512;
constexpr float kSampleRate = 44100.0f;
constexpr int kWarmUpBlocks = 64;

struct Setting {
    const char* parameter;  // the name the plug-in reports
    float value;
};

struct Subject {
    const char* name;
    const char* path;
    std::vector<Setting> settings;
};

#ifdef VORNAK_PLUGIN_PATH
// Vornak's parameters by their reported names; menu entry k is (k + 0.5) / 100.
Subject vornak(const char* name, int filterEntry, int distortionType) {
    return {name,
            VORNAK_PLUGIN_PATH,
            {{"FiltType", ((float)filterEntry + 0.5f) / 100.0f},
             {"Cutoff", 0.5f},
             {"Reso", 0.5f},
             {"DistType", ((float)distortionType + 0.5f) / 100.0f},
             {"Drive", 0.5f},
             {"DistRout", 0.0f},
             {"Mix", 1.0f},
             {"Bypass", 0.0f}}};
}
#endif

std::vector<Subject> subjects() {
    std::vector<Subject> list = {
#ifdef VORNAK_PLUGIN_PATH
        vornak("vornak/off", 0, 0),
        vornak("vornak/LP 30dB", 1, 0),
        vornak("vornak/LP Moog", 4, 0),
        vornak("vornak/EQ Loudness", 19, 0),
        vornak("vornak/EQ Peak 1", 20, 0),
        vornak("vornak/off + Tube amp", 0, 2),
        vornak("vornak/LP 30dB + Tube amp", 1, 2),
        vornak("vornak/off + Waveshape", 0, 7),
#endif
        // Band 0 as a 2x-slope IIR low-pass at about 1 kHz, the others off.
        {"lsp para-equalizer-x16-stereo (low-pass)",
         "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so",
         {{"mode", 0.0f}, {"ft_0", 0.5f}, {"s_0", 0.335f}, {"f_0", 0.592f}}},
        {"dpf 3BandEQ", "/usr/lib/vst/3BandEQ-vst.so", {{"Low", 0.7f}, {"High", 0.3f}}},
        {"zam ZamEQ2", "/usr/lib/vst/ZamEQ2-vst.so", {{"Boost/Cut 1", 0.85f}}},
        {"zam ZamTube", "/usr/lib/vst/ZamTube-vst.so", {{"Tube Drive", 0.5f}}},
        {"zyn ZynDistortion", "/usr/lib/vst/ZynDistortion.so", {{"Drive", 0.5f}}},
    };
    return list;
}

// One instance, started as a host starts it, with the settings applied by
// parameter name. False (and why) when it cannot be used.
bool start(PluginHost& host, const Subject& subject, std::string& why) {
    if (!host.load(subject.path)) {
        why = host.error();
        return false;
    }
    AEffect* effect = host.effect();
    if (!(effect->flags & effFlagsCanReplacing) || effect->numOutputs < 1) {
        why = "no processReplacing";
        return false;
    }
    host.open();
    host.setSampleRate(kSampleRate);
    host.setBlockSize(kFrames);
    for (const Setting& s : subject.settings) {
        bool found = false;
        for (VstInt32 i = 0; i < effect->numParams && !found; ++i)
            if (host.getParameterName(i) == s.parameter) {
                host.setParameter(i, s.value);
                found = true;
            }
        if (!found) {
            why = std::string("no parameter named ") + s.parameter;
            return false;
        }
    }
    host.mainsChanged(true);
    return true;
}

// The channels one instance takes: a stereo one both, a mono one left or
// right. Outputs beyond two (none here) get buffers of their own.
struct Instance {
    PluginHost host;
    std::vector<float*> inputs, outputs;
};

void timeSubject(benchmark::State& state, const Subject& subject) {
    if (!std::filesystem::exists(subject.path)) {
        state.SkipWithError((std::string("not installed: ") + subject.path).c_str());
        return;
    }
    std::vector<float> in[2] = {sawChordSignal(kFrames, 1), sawChordSignal(kFrames, 2)};
    std::vector<std::vector<float>> out(4, std::vector<float>(kFrames));
    std::vector<std::unique_ptr<Instance>> instances;
    std::string why;
    auto first = std::make_unique<Instance>();
    if (!start(first->host, subject, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool mono = first->host.effect()->numInputs < 2 || first->host.effect()->numOutputs < 2;
    instances.push_back(std::move(first));
    if (mono) {
        instances.push_back(std::make_unique<Instance>());
        if (!start(instances.back()->host, subject, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    for (size_t n = 0; n < instances.size(); ++n) {
        Instance& instance = *instances[n];
        AEffect* effect = instance.host.effect();
        for (int c = 0; c < effect->numInputs; ++c)
            instance.inputs.push_back(in[mono ? n : (size_t)c % 2].data());
        for (int c = 0; c < effect->numOutputs; ++c)
            instance.outputs.push_back(out[mono ? n + 2 * (size_t)c : (size_t)c].data());
    }
    auto processAll = [&] {
        for (auto& instance : instances) {
            AEffect* effect = instance->host.effect();
            effect->processReplacing(effect, instance->inputs.data(), instance->outputs.data(),
                                     kFrames);
        }
    };
    for (int i = 0; i < kWarmUpBlocks; ++i) processAll();
    for (auto _ : state) {
        processAll();
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, kFrames, kSampleRate);
    state.SetLabel(mono ? "two mono instances" : "one stereo instance");
}

const bool registered = [] {
    for (const Subject& subject : subjects())
        benchmark::RegisterBenchmark(
            (std::string("Peers/") + subject.name).c_str(),
            [subject](benchmark::State& state) { timeSubject(state, subject); });
    return true;
}();

}  // namespace
