// The CLAP build against the VST 2.4 build, both loaded through the host
// library as PluginInstances: the same input, the same settings before the
// first block, the same block size and the same MIDI per block give the
// same output bits. (The render tool streams the same way.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/plugin_formats.h"

namespace {

// Renders the same generated signal through two plug-in formats and counts the output samples
// whose bits differ. Each case names its parameters and gives a value for each format, so one
// render function drives both instances. Settings go in before start, then the signal is processed
// in place, block by block, with MIDI added to some blocks. Both instances are opened anew for
// each case, so nothing set in one case reaches the next.
struct Setting {
    const char* name;
    float vst2Value;
    float clapValue;  // the same setting in the CLAP parameter's range
};

struct Case {
    const char* what;
    int32_t block;
    std::vector<Setting> settings;
    std::vector<InstanceMidi> midiPerBlock;  // sent with every third block
    int program = -1;                        // selected after start, unless -1
};

std::vector<float> render(PluginInstance& instance, const Case& c, bool isClap, int frames) {
    for (const Setting& setting : c.settings) {
        int index = -1;
        for (int i = 0; i < instance.numParameters(); ++i)
            if (instance.parameterName(i) == setting.name) index = i;
        EXPECT_GE(index, 0) << setting.name;
        instance.setParameter(index, isClap ? setting.clapValue : setting.vst2Value);
    }
    instance.start(44100.0f, c.block);
    if (c.program >= 0) instance.selectProgram(c.program);
    std::vector<float> left((size_t)frames), right((size_t)frames);
    uint32_t seed = 99;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[(size_t)i] = (float)(seed >> 9) / 8388608.0f - 0.5f;
        right[(size_t)i] = (float)(seed & 0xFFFF) / 65536.0f - 0.5f;
    }
    int blockNumber = 0;
    for (int start = 0; start < frames; start += c.block, ++blockNumber) {
        const int32_t count = std::min(c.block, frames - start);
        float* channels[2] = {left.data() + start, right.data() + start};
        std::vector<InstanceMidi> events;
        if (blockNumber % 3 == 1)
            for (const InstanceMidi& event : c.midiPerBlock)
                if (event.frame < count) events.push_back(event);
        EXPECT_TRUE(instance.process(channels, channels, count, events));
    }
    instance.stop();
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

TEST(ClapBitIdentity, SameOutputAsTheVst2Build) {
    const Case cases[] = {
        {"factory program 0", 512, {}, {}},
        {"knobs", 64, {{"Cutoff", 0.3f, 0.3f}, {"Reso", 0.8f, 0.8f}, {"Drive", 0.9f, 0.9f}}, {}},
        {"types",
         1000,
         {{"FiltType", 0.105f, 10.0f / 46.0f},
          {"DistType", 0.035f, 3.0f / 8.0f},
          {"Mix", 0.5f, 0.5f},
          {"DistRout", 1.0f, 1.0f}},
         {}},
        {"MIDI", 256, {}, {{0, 0xB0, 74, 20}, {100, 0xB0, 71, 90}, {200, 0xC0, 33, 0}}},
        {"odd block", 37, {{"Cutoff", 0.7f, 0.7f}}, {{5, 0xB2, 74, 127}}},
        {"program 3", 512, {}, {}, 3},
        {"program 77, then knobs", 128, {{"Drive", 0.9f, 0.9f}}, {}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto vst2 = openPluginInstance(VORNAK_PLUGIN_PATH, error);
        ASSERT_TRUE(vst2) << error;
        auto clap = openPluginInstance(VORNAK_CLAP_PATH, error);
        ASSERT_TRUE(clap) << error;
        ASSERT_EQ(clap->formatName(), "CLAP");
        const int frames = 44100 / 2;
        const std::vector<float> expected = render(*vst2, c, false, frames);
        const std::vector<float> actual = render(*clap, c, true, frames);
        ASSERT_EQ(expected.size(), actual.size());
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0) ++differing;
        EXPECT_EQ(differing, 0u) << "of " << expected.size() << " samples";
    }
}

// The programs through preset discovery and preset-load: the VST 2.4
// build's names and selection, and a MIDI program change the plug-in
// reports back as the preset it loaded.
TEST(ClapPrograms, TheHundredProgramsOfTheVst2Build) {
    std::string error;
    auto vst2 = openPluginInstance(VORNAK_PLUGIN_PATH, error);
    ASSERT_TRUE(vst2) << error;
    auto clap = openPluginInstance(VORNAK_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    ASSERT_EQ(clap->numPrograms(), 100);
    EXPECT_EQ(clap->programNames(), vst2->programNames());
    EXPECT_EQ(clap->programNames()[3], "LP Moog");
    EXPECT_EQ(clap->currentProgram(), 0);

    clap->selectProgram(3);
    EXPECT_EQ(clap->currentProgram(), 3);
    vst2->selectProgram(3);
    // The continuous parameters carry the same floats in both formats.
    auto valueOf = [](PluginInstance& instance, const std::string& name) {
        for (int i = 0; i < instance.numParameters(); ++i)
            if (instance.parameterName(i) == name) return instance.parameter(i);
        ADD_FAILURE() << name;
        return -1.0f;
    };
    for (const char* name : {"Cutoff", "Reso", "Drive", "Mix"})
        EXPECT_EQ(valueOf(*clap, name), valueOf(*vst2, name)) << name;
    clap->selectProgram(100);  // none: nothing changes
    EXPECT_EQ(clap->currentProgram(), 3);

    clap->start(44100.0f, 64);
    std::vector<float> left(64, 0.1f), right(64, 0.1f);
    float* channels[2] = {left.data(), right.data()};
    const InstanceMidi change[] = {{0, 0xC0, 33, 0}};
    ASSERT_TRUE(clap->process(channels, channels, 64, change));
    EXPECT_EQ(clap->currentProgram(), 33);
    clap->stop();
}

}  // namespace
