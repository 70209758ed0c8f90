// The audio thread's promise, face by face: after the first block, a render
// with automation, MIDI controllers and program changes makes no heap call
// and takes no lock in the plug-in's code. Each face's binary is loaded
// through the host library as a host loads it; every allocator and lock
// call of the rendering thread passes through audio_thread_calls, which
// tells the plug-in's calls from the host's by the stack.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/plugin_formats.h"
#include "tests/realtime/audio_thread_calls.h"

namespace {

constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 256;
// The controllers that move parameters (and one that moves none).
constexpr std::array<uint8_t, 11> kControllers = {74, 71, 7, 11, 12, 13, 70, 72, 73, 75, 1};

struct Face {
    const char* name;
    const char* path;    // what the host opens
    const char* binary;  // the file that holds the plug-in's code
    // Whether the host library's setParameter is the audio side's own way
    // in (VST 2.4 setParameter, a CLAP event, an LV2 port value) rather
    // than the controller's (VST3: setParamNormalized, whose change the
    // host hands the processor in the next block's parameter changes).
    bool automationOnAudioThread;
};

const Face kFaces[] = {
    {"Vst2", VORNAK_PLUGIN_PATH, VORNAK_PLUGIN_PATH, true},
    {"Vst3", VORNAK_VST3_BUNDLE_PATH, VORNAK_VST3_BINARY_PATH, false},
    {"Clap", VORNAK_CLAP_PATH, VORNAK_CLAP_PATH, true},
    {"Lv2", VORNAK_LV2_BUNDLE_PATH, VORNAK_LV2_DSP_PATH, true},
};

struct Render {
    int blocks = 0;
    int processed = 0;  // blocks the plug-in took
    AudioThreadCalls calls;
    std::string stacks;
    double seconds = 0;  // wall-clock time of the render
};

// seconds of audio in blocks of kBlock frames: every block one parameter
// moved and one controller sent, every 40th block a program change.
// Counting starts after the first block.
Render renderCounting(PluginInstance& plugin, const Face& face, int audioSeconds) {
    const int blocks = (int)(kSampleRate * (float)audioSeconds) / kBlock;
    Render render;
    render.blocks = blocks;
    const int parameters = plugin.numParameters();
    std::vector<float> inLeft(kBlock), inRight(kBlock), outLeft(kBlock), outRight(kBlock);
    const float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    std::array<InstanceMidi, 2> midi{};
    uint32_t noise = 1;

    plugin.start(kSampleRate, kBlock);
    const auto began = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) {
        if (b == 1) startCounting();
        for (int i = 0; i < kBlock; ++i) {
            noise = noise * 1664525u + 1013904223u;
            inLeft[(size_t)i] = (float)((int32_t)noise >> 8) / 16777216.0f;
            inRight[(size_t)i] = 0.5f * inLeft[(size_t)i];
        }
        if (parameters > 0) {
            const float value = 0.5f + 0.5f * (float)std::sin(0.01 * (double)b);
            const bool controllerSide = b > 0 && !face.automationOnAudioThread;
            if (controllerSide) pauseCounting();
            plugin.setParameter(b % parameters, value);
            if (controllerSide) resumeCounting();
        }
        size_t events = 0;
        midi[events++] = {(int32_t)(b * 7 % kBlock), 0xB0,
                          kControllers[(size_t)b % kControllers.size()], (uint8_t)(b * 5 % 128)};
        if (b % 40 == 39) midi[events++] = {kBlock - 1, 0xC0, (uint8_t)(b / 40 * 7 % 100), 0};
        render.processed +=
            plugin.process(inputs, outputs, kBlock, std::span(midi.data(), events)) ? 1 : 0;
    }
    render.calls = stopCounting();
    render.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    render.stacks = pluginCallStacks();
    plugin.stop();
    return render;
}

struct Case {
    Face face;
    int audioSeconds;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.face.name << ", " << c.audioSeconds << " s";
}

class AudioThread : public testing::TestWithParam<Case> {};

TEST_P(AudioThread, RendersWithoutHeapOrLockCallsOfItsOwn) {
    ASSERT_TRUE(interpositionWorks()) << "the allocator is not the counting one";
    const Case& c = GetParam();
    std::string error;
    std::unique_ptr<PluginInstance> plugin = openPluginInstance(c.face.path, error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(watchPluginBinary(c.face.binary)) << c.face.binary << " is not loaded";
    const Render render = renderCounting(*plugin, c.face, c.audioSeconds);
    EXPECT_EQ(render.processed, render.blocks);
    EXPECT_EQ(render.calls.allocations, 0u) << render.stacks;
    EXPECT_EQ(render.calls.releases, 0u) << render.stacks;
    EXPECT_EQ(render.calls.locks, 0u) << render.stacks;
    RecordProperty("hostCalls", std::to_string(render.calls.hostCalls));
    RecordProperty("renderMilliseconds", std::to_string((int)(render.seconds * 1000)));
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Face& face : kFaces)
        for (int seconds : {1, 20}) cases.push_back({face, seconds});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachFace, AudioThread, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& each) {
                             return std::string(each.param.face.name) +
                                    std::to_string(each.param.audioSeconds) + "s";
                         });

}  // namespace
