// The LV2 bundle and the VST 2.4 plug-in give the same output bits for the
// same program, parameters, block size and MIDI, both opened through the
// host library (openPluginInstance) and driven by the same calls.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin_formats.h"

namespace {

struct ParameterChange {
    int block;  // before this block
    int index;
    float value;
};

struct BlockMidi {
    int block;
    InstanceMidi message;
};

// The lists need not be sorted by block: render scans them whole for each block, and entries for
// the same block keep their list order.
struct Case {
    const char* what;
    int program;
    int blockFrames;
    std::vector<ParameterChange> changes;
    std::vector<BlockMidi> midi;
};

// Noise from a fixed generator, both channels different.
std::vector<float> noise(size_t count, uint32_t seed) {
    std::vector<float> samples(count);
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        // The shift keeps the top 24 bits with their sign, so every sample lies in [-0.5, 0.5) and
        // fits a float without rounding. Seed 1 steps to 1015568748, which gives 3967065 /
        // 16777216, about 0.236.
        sample = (float)((int32_t)seed >> 8) / 16777216.0f;
    }
    return samples;
}

std::vector<float> render(PluginInstance& plugin, const Case& c, int blocks) {
    // Selecting a program loads its values, so it comes before the changes for block 0, which it
    // would otherwise replace. Later changes go in between two process calls.
    plugin.selectProgram(c.program);
    for (const ParameterChange& change : c.changes)
        if (change.block == 0) plugin.setParameter(change.index, change.value);
    plugin.start(44100.0f, c.blockFrames);
    const size_t frames = (size_t)c.blockFrames;
    const std::vector<float> left = noise(frames * (size_t)blocks, 1);
    const std::vector<float> right = noise(frames * (size_t)blocks, 2);
    std::vector<float> out;
    std::vector<float> bufferLeft(frames), bufferRight(frames);
    for (int b = 0; b < blocks; ++b) {
        for (const ParameterChange& change : c.changes)
            if (change.block == b && b > 0) plugin.setParameter(change.index, change.value);
        // Built anew for each block, so an event is delivered once.
        std::vector<InstanceMidi> events;
        for (const BlockMidi& midi : c.midi)
            if (midi.block == b) events.push_back(midi.message);
        // In place, as hosts often process.
        std::copy_n(left.begin() + (ptrdiff_t)(frames * (size_t)b), frames, bufferLeft.begin());
        std::copy_n(right.begin() + (ptrdiff_t)(frames * (size_t)b), frames, bufferRight.begin());
        const float* in[2] = {bufferLeft.data(), bufferRight.data()};
        float* outs[2] = {bufferLeft.data(), bufferRight.data()};
        // EXPECT, because ASSERT returns without a value and does not compile in a function that
        // returns a vector. After a failure the loop goes on, so the output keeps its full length.
        EXPECT_TRUE(plugin.process(in, outs, c.blockFrames, events));
        for (size_t i = 0; i < frames; ++i) {
            // Left and right alternate: with 64-frame blocks, index 130 is the left sample of
            // frame 65, the second frame of block 1.
            out.push_back(bufferLeft[i]);
            out.push_back(bufferRight[i]);
        }
    }
    plugin.stop();
    return out;
}

TEST(Lv2BitIdentity, TheBundleSoundsAsTheVst2Build) {
    // MIDI frame offsets stay below the case's block size; 499 in a 500-frame block is its last
    // frame.
    const Case cases[] = {
        {"program 0 as it starts", 0, 512, {}, {}},
        {"program 5, small blocks", 5, 64, {}, {}},
        {"program 40 with Cutoff and Drive set", 40, 300, {{0, 1, 0.2f}, {0, 4, 0.9f}}, {}},
        {"program 63 with changes between blocks", 63, 256, {{3, 2, 0.95f}, {7, 0, 0.455f}}, {}},
        {"program 77 under controller 74 and 71",
         77,
         256,
         {},
         {{1, {10, 0xB0, 74, 20}}, {2, {200, 0xB0, 74, 110}}, {4, {0, 0xB3, 71, 90}}}},
        {"program 2, then a program change to 30 and a controller",
         2,
         500,
         {},
         {{2, {123, 0xC0, 30, 0}}, {5, {499, 0xB0, 74, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Both instances are new for every case, so nothing played or set in one case reaches the
        // next.
        std::unique_ptr<PluginInstance> vst2 = openPluginInstance(VORNAK_PLUGIN_PATH, error);
        ASSERT_TRUE(vst2) << error;
        std::unique_ptr<PluginInstance> lv2 = openPluginInstance(VORNAK_LV2_BUNDLE_PATH, error);
        ASSERT_TRUE(lv2) << error;
        EXPECT_EQ(lv2->formatName(), "LV2");
        // Twelve blocks run past the latest entry in the table, at block 7; an entry for block 12
        // or later would not be applied.
        const std::vector<float> expected = render(*vst2, c, 12);
        const std::vector<float> got = render(*lv2, c, 12);
        ASSERT_EQ(got.size(), expected.size());
        size_t differing = 0, audible = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            // Comparing bits is stricter than ==: 0.0 and -0.0 count as different, while the same
            // NaN on both sides counts as equal.
            differing += std::bit_cast<uint32_t>(got[i]) != std::bit_cast<uint32_t>(expected[i]);
            audible += std::fabs(expected[i]) > 1e-4f;
        }
        EXPECT_EQ(differing, 0u) << "samples whose bits differ";
        // Two silent outputs would match as well, so more than a quarter of the samples must
        // exceed 1e-4: with 64-frame blocks, over 384 of 12 * 64 * 2 = 1536.
        EXPECT_GT(audible, got.size() / 4) << "the case renders sound";
    }
}

TEST(Lv2BitIdentity, TheHostLibraryListsTheBundlesParametersAndPresets) {
    std::string error;
    std::unique_ptr<PluginInstance> lv2 = openPluginInstance(VORNAK_LV2_BUNDLE_PATH, error);
    ASSERT_TRUE(lv2) << error;
    // A # and a URI behind the bundle path ask for one plug-in of the bundle; a URI the bundle
    // does not have gives null and an error that names it.
    std::unique_ptr<PluginInstance> byUri =
        openPluginInstance(VORNAK_LV2_BUNDLE_PATH "#" VORNAK_LV2_URI, error);
    EXPECT_TRUE(byUri) << error;
    EXPECT_FALSE(openPluginInstance(VORNAK_LV2_BUNDLE_PATH "#urn:no-such-plugin", error));
    EXPECT_NE(error.find("no plug-in urn:no-such-plugin"), std::string::npos) << error;
    EXPECT_EQ(lv2->pluginId(), VORNAK_LV2_URI);
    EXPECT_EQ(lv2->effectName(), "Vornak");
    EXPECT_EQ(lv2->numInputs(), 2);
    EXPECT_EQ(lv2->numOutputs(), 2);
    ASSERT_EQ(lv2->numParameters(), 12);
    EXPECT_EQ(lv2->parameterName(1), "Cutoff");
    EXPECT_EQ(lv2->parameterDisplay(0), "LP 30dB") << "the enumeration's label";
    const std::vector<std::string> names = lv2->programNames();
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names[0], "LP 30dB");
    // No block runs in between: the selection alone must change what parameter 0 displays.
    lv2->selectProgram(7);
    EXPECT_EQ(lv2->currentProgram(), 7);
    EXPECT_EQ(lv2->parameterDisplay(0), "HP 30dB");
}

}  // namespace
