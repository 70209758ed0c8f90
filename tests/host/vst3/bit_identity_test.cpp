// The VST3 build through the host library against the VST 2.4 build: the
// same program, parameters, block size, MIDI and order of calls give the
// same output bits. Also the VST3 instance's own host-visible behaviour:
// state round trip, programs, parameter texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/menu_values.h"
#include "engine/parameter_table.h"
#include "host/plugin_formats.h"
#include "host/vst3/vst3_instance.h"
#include "tests/host/vst3/built_plugins.h"

namespace {

// A list entry of one of the two types: VST 2.4 stores the float its menu
// stores for the entry, a VST3 host sets the entry over the step count.
struct TypeEntry {
    int index;  // 0 FiltType, 3 DistType
    int entry;
};

// Set before the block that starts at frame.
struct TypeChange {
    int frame;
    TypeEntry type;
};

struct Setting {
    int program;
    std::vector<std::pair<int, float>> parameters;
    int block;
    std::vector<InstanceMidi> midi;  // frames counted from the start of the render
    std::vector<TypeEntry> types = {};
    std::vector<TypeChange> typeChanges = {};  // at block starts
};

float typeValue(const PluginInstance& plugin, TypeEntry type) {
    if (plugin.formatName() != "VST3") return menuValueOf(type.entry);
    const int stepCount = type.index == kParamFiltType ? 46 : 8;
    return (float)type.entry / (float)stepCount;
}

std::vector<float> testSignal(int frames) {
    std::vector<float> signal((size_t)frames * 2);
    uint32_t seed = 12345;
    for (float& sample : signal) {
        seed = seed * 1664525u + 1013904223u;
        sample = (float)((double)(seed >> 8) / 16777216.0 - 0.5) * 0.8f;
    }
    return signal;
}

// Renders frames of the test signal in place, block by block, the MIDI of
// each block handed with it.
std::vector<float> render(PluginInstance& plugin, const Setting& setting, int frames) {
    plugin.selectProgram(setting.program);
    for (auto [index, value] : setting.parameters) plugin.setParameter(index, value);
    for (TypeEntry type : setting.types) plugin.setParameter(type.index, typeValue(plugin, type));
    plugin.start(44100.0f, setting.block);
    std::vector<float> signal = testSignal(frames);
    std::vector<float> left(signal.begin(), signal.begin() + frames);
    std::vector<float> right(signal.begin() + frames, signal.end());
    for (int at = 0; at < frames; at += setting.block) {
        int count = std::min(setting.block, frames - at);
        for (const TypeChange& change : setting.typeChanges)
            if (change.frame == at)
                plugin.setParameter(change.type.index, typeValue(plugin, change.type));
        std::vector<InstanceMidi> events;
        for (const InstanceMidi& event : setting.midi)
            if (event.frame >= at && event.frame < at + count)
                events.push_back({event.frame - at, event.status, event.data1, event.data2});
        float* channels[2] = {left.data() + at, right.data() + at};
        EXPECT_TRUE(plugin.process(channels, channels, count, events));
    }
    plugin.stop();
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

std::unique_ptr<PluginInstance> open(const std::string& path) {
    std::string error;
    auto plugin = openPluginInstance(path, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

void expectSameBits(const std::vector<Setting>& settings, int frames) {
    for (const Setting& setting : settings) {
        auto vst2 = open(builtVst2Plugin());
        auto vst3 = open(builtVst3Bundle());
        ASSERT_TRUE(vst2 && vst3);
        EXPECT_EQ(vst3->formatName(), "VST3");
        std::vector<float> expected = render(*vst2, setting, frames);
        std::vector<float> got = render(*vst3, setting, frames);
        ASSERT_EQ(expected.size(), got.size());
        size_t differing = 0;
        for (size_t i = 0; i < got.size(); ++i)
            differing += std::memcmp(&expected[i], &got[i], sizeof(float)) != 0;
        EXPECT_EQ(differing, 0u) << "program " << setting.program << ", block " << setting.block;
    }
}

TEST(Vst3BitIdentity, SameBitsAsTheVst2Build) {
    expectSameBits(
        {
            {0, {}, 512, {}},
            {17, {{1, 0.8f}, {2, 0.7f}}, 64, {}},
            {42, {{4, 0.9f}, {6, 0.6f}, {5, 1.0f}}, 1000, {}},
            {63, {}, 1, {}},
            {5, {}, 4096, {}, {{3, 3}}},
            {88, {}, 256, {{300, 0xB0, 74, 20}, {700, 0xB3, 7, 90}, {2000, 0xC0, 30, 0}}},
            {9, {{7, 1.0f}}, 512, {{100, 0xB0, 91, 0}}},
            {30, {}, 333, {}, {{0, 46}, {3, 8}}},
        },
        8000);
}

// Every entry of both type lists, set between blocks as a host automates
// them: the VST3 build plays each as the VST 2.4 build plays its menu's
// value (distortion after the filter at full drive, so that each type is
// heard).
TEST(Vst3BitIdentity, EveryTypeEntrySoundsAsInTheVst2Build) {
    const int block = 128;
    Setting sweep{12, {{4, 1.0f}, {5, 1.0f}, {6, 1.0f}, {7, 0.0f}}, block, {}};
    for (int entry = 0; entry < kFilterTypeCount; ++entry) {
        sweep.typeChanges.push_back({entry * block, {kParamFiltType, entry}});
        sweep.typeChanges.push_back(
            {entry * block, {kParamDistType, (kFilterTypeCount - entry) % kDistortionTypeCount}});
    }
    expectSameBits({sweep}, kFilterTypeCount * block);
}

// A session saved and reopened sounds the same.
TEST(Vst3Instance, StateRestoresTheSound) {
    auto first = open(builtVst3Bundle());
    ASSERT_TRUE(first);
    auto& instance = static_cast<Vst3Instance&>(*first);
    instance.selectProgram(31);
    instance.setParameter(1, 0.4f);
    std::vector<uint8_t> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    Setting none{31, {{1, 0.4f}}, 512, {}};
    std::vector<float> expected = render(instance, none, 4000);
    // The module's noise generator is the module's own: unloading it starts
    // the next instance where a new session starts.
    first.reset();

    auto second = open(builtVst3Bundle());
    auto& reopened = static_cast<Vst3Instance&>(*second);
    std::vector<uint8_t> damaged = state;
    damaged[state.size() / 2] ^= 1;
    EXPECT_FALSE(reopened.loadState(damaged));
    EXPECT_EQ(reopened.currentProgram(), 0);
    ASSERT_TRUE(reopened.loadState(state));
    EXPECT_EQ(reopened.currentProgram(), 31);
    EXPECT_EQ(reopened.parameter(1), 0.4f);
    reopened.start(44100.0f, 512);
    std::vector<float> signal = testSignal(4000);
    std::vector<float> left(signal.begin(), signal.begin() + 4000);
    std::vector<float> right(signal.begin() + 4000, signal.end());
    for (int at = 0; at < 4000; at += 512) {
        float* channels[2] = {left.data() + at, right.data() + at};
        reopened.process(channels, channels, std::min(512, 4000 - at), {});
    }
    left.insert(left.end(), right.begin(), right.end());
    EXPECT_EQ(std::memcmp(left.data(), expected.data(), left.size() * sizeof(float)), 0);
}

TEST(Vst3Instance, DescribesTheBundle) {
    auto plugin = open(builtVst3Bundle());
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->numInputs(), 2);
    EXPECT_EQ(plugin->numOutputs(), 2);
    EXPECT_EQ(plugin->numParameters(), 12);
    EXPECT_EQ(plugin->numPrograms(), 100);
    EXPECT_EQ(plugin->effectName(), "Vornak");
    EXPECT_EQ(plugin->parameterName(1), "Cutoff");
    EXPECT_EQ(plugin->parameterLabel(1), "Hz");
    plugin->setParameter(1, 0.5f);
    EXPECT_EQ(plugin->parameterDisplay(1), "1013");
    std::string report = plugin->describe(false);
    EXPECT_NE(report.find("Fx|Filter"), std::string::npos);
    EXPECT_TRUE(isVst3Path("x/vornak.vst3/"));
    EXPECT_FALSE(isVst3Path("vornak.so"));
}

}  // namespace
