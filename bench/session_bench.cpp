// A session as a host runs one: many instances of the effect, each with a
// program of its own, processed one after the other in 128-frame stereo
// blocks, every instance once per block period, each with buffers of its
// own. The instances are Engine objects, the peers the Debian plug-ins of
// peer_bench.cpp loaded through the host library (skipped where they are
// not installed).
//
//   Session/<type>/<instances>         every instance the given filter type
//                                      (cutoff, resonance, drive as in
//                                      Process/...)
//   Session/mixed/<instances>          the instances cycle through the
//                                      filter types and distortion types
//   Session/peer <name>/<instances>
//
// Each row reports ns_per_frame_instance (one frame of one instance) and
// realtime_x (how many times faster than real time the whole session runs
// on one core). Compare a row's 64-instance value with its 1-instance value:
// the difference is what the larger working set costs (caches, TLB).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/engine.h"
#include "engine/parameter_table.h"
#include "host/plugin_host.h"

namespace {

constexpr int kFrames = 128;
constexpr float kSampleRate = 44100.0f;
constexpr int kSettleBlocks = 256;

float menuValue(int entry) {
    return ((float)entry + 0.5f) / 100.0f;
}

struct Buffers {
    std::vector<float> inL, inR, outL, outR;
    explicit Buffers(uint32_t seed)
        : inL(sawChordSignal(kFrames, seed)),
          inR(sawChordSignal(kFrames, seed + 1)),
          outL(kFrames),
          outR(kFrames) {}
};

void reportSession(benchmark::State& state, int instances) {
    state.counters["ns_per_frame_instance"] = timePerItem((double)kFrames * instances);
    state.counters["realtime_x"] = benchmark::Counter(
        (double)kFrames / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// entry < 0: the mixed session, instance i at filter entry 1 + i mod (types - 1)
// and distortion type i mod the distortion types.
void engineSession(benchmark::State& state, int entry) {
    const int instances = (int)state.range(0);
    std::vector<std::unique_ptr<Engine>> engines;
    std::vector<Buffers> buffers;
    for (int i = 0; i < instances; ++i) {
        auto engine = std::make_unique<Engine>();
        engine->setSampleRate(kSampleRate);
        int filter = entry >= 0 ? entry : 1 + i % (kFilterTypeCount - 1);
        int distortion = entry >= 0 ? 0 : i % kDistortionTypeCount;
        engine->setParameter(kParamFiltType, menuValue(filter));
        engine->setParameter(kParamCutoff, 0.5f);
        engine->setParameter(kParamReso, 0.5f);
        engine->setParameter(kParamDistType, menuValue(distortion));
        engine->setParameter(kParamDrive, 0.5f);
        engine->setParameter(kParamDistRout, 0.0f);
        engine->setParameter(kParamMix, 1.0f);
        engine->setParameter(kParamBypass, 0.0f);
        engines.push_back(std::move(engine));
        buffers.emplace_back(1u + 2u * (uint32_t)i);
    }
    auto processAll = [&] {
        for (size_t i = 0; i < engines.size(); ++i) {
            Buffers& b = buffers[i];
            const float* inputs[2] = {b.inL.data(), b.inR.data()};
            float* outputs[2] = {b.outL.data(), b.outR.data()};
            engines[i]->process(inputs, outputs, kFrames);
        }
    };
    for (int i = 0; i < kSettleBlocks; ++i) processAll();
    for (auto _ : state) {
        processAll();
        benchmark::ClobberMemory();
    }
    reportSession(state, instances);
}

struct Setting {
    const char* parameter;  // the name the plug-in reports
    float value;
};

// A peer with the settings of its row in peer_bench.cpp.
struct Peer {
    const char* name;
    const char* path;
    std::vector<Setting> settings;
};

void peerSession(benchmark::State& state, Peer peer) {
    const int instances = (int)state.range(0);
    if (!std::filesystem::exists(peer.path)) {
        state.SkipWithError((std::string("not installed: ") + peer.path).c_str());
        return;
    }
    std::vector<std::unique_ptr<PluginHost>> hosts;
    std::vector<Buffers> buffers;
    for (int i = 0; i < instances; ++i) {
        auto host = std::make_unique<PluginHost>();
        if (!host->load(peer.path)) {
            state.SkipWithError(host->error().c_str());
            return;
        }
        AEffect* effect = host->effect();
        if (!(effect->flags & effFlagsCanReplacing) || effect->numInputs < 2 ||
            effect->numOutputs < 2) {
            state.SkipWithError("not a stereo processReplacing effect");
            return;
        }
        host->open();
        host->setSampleRate(kSampleRate);
        host->setBlockSize(kFrames);
        for (const Setting& setting : peer.settings)
            for (VstInt32 p = 0; p < effect->numParams; ++p)
                if (host->getParameterName(p) == setting.parameter)
                    host->setParameter(p, setting.value);
        host->mainsChanged(true);
        hosts.push_back(std::move(host));
        buffers.emplace_back(1u + 2u * (uint32_t)i);
    }
    // Outputs beyond two get a scratch buffer each.
    std::vector<float> scratch(kFrames * 8);
    auto processAll = [&] {
        for (size_t i = 0; i < hosts.size(); ++i) {
            Buffers& b = buffers[i];
            AEffect* effect = hosts[i]->effect();
            float* inputs[8] = {b.inL.data(), b.inR.data()};
            float* outputs[8] = {b.outL.data(), b.outR.data()};
            for (int c = 2; c < 8; ++c)
                inputs[c] = outputs[c] = scratch.data() + (size_t)c * kFrames;
            if (effect->numInputs > 8 || effect->numOutputs > 8) return;
            effect->processReplacing(effect, inputs, outputs, kFrames);
        }
    };
    for (int i = 0; i < kSettleBlocks; ++i) processAll();
    for (auto _ : state) {
        processAll();
        benchmark::ClobberMemory();
    }
    reportSession(state, instances);
}

const bool registered = [] {
    for (int entry : {0, 1, 2, 4, 15, 19, 33, 34, 38, 40, 42}) {
        benchmark::RegisterBenchmark((std::string("Session/") + filterTypeNames[entry]).c_str(),
                                     engineSession, entry)
            ->Arg(1)
            ->Arg(64);
    }
    benchmark::RegisterBenchmark("Session/mixed", engineSession, -1)->Arg(1)->Arg(64);
    const Peer peers[] = {
        {"lsp para-equalizer-x16-stereo (low-pass)",
         "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so",
         {{"mode", 0.0f}, {"ft_0", 0.5f}, {"s_0", 0.335f}, {"f_0", 0.592f}}},
        {"dpf 3BandEQ", "/usr/lib/vst/3BandEQ-vst.so", {{"Low", 0.7f}, {"High", 0.3f}}},
    };
    for (const Peer& peer : peers)
        benchmark::RegisterBenchmark((std::string("Session/peer ") + peer.name).c_str(),
                                     peerSession, peer)
            ->Arg(1)
            ->Arg(64);
    return true;
}();

}  // namespace
