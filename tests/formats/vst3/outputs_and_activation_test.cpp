// What a VST3 host finds in its output buffers: every call writes them,
// whatever input it hands (none, a bus of no channels, no buffers), and a
// new activation starts from silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "dsp/random.h"
#include "engine/parameter_table.h"
#include "tests/formats/vst3/face_instance.h"

using namespace vst3;

namespace {

constexpr int kFrames = 512;
constexpr float kStale = 0.7f;  // what the host's buffers held before the call

// Loud noise, the same for every instance.
void loudNoise(std::vector<float>& left, std::vector<float>& right, uint32_t seed) {
    for (size_t i = 0; i < left.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[i] = (float)((double)(seed >> 8) / 8388608.0 - 1.0);
        right[i] = -left[i];
    }
}

// A resonant filter that rings on after its input stops.
void ringing(FaceInstance& face) {
    face.controller->setParamNormalized(kParamCutoff, 0.3);
    face.controller->setParamNormalized(kParamReso, 0.95);
}

void playLoud(FaceInstance& face, int blocks) {
    std::vector<float> left(kFrames), right(kFrames);
    for (int b = 0; b < blocks; ++b) {
        loudNoise(left, right, 17u + (uint32_t)b);
        face.processStereo(left, right);
    }
}

// The engine's noise is drawn from one generator for the whole process:
// each step runs for both instances from the same generator state.
void withSameNoise(const std::function<void()>& first, const std::function<void()>& second) {
    const uint32_t start = randomState();
    first();
    const uint32_t end = randomState();
    setRandomState(start);
    second();
    EXPECT_EQ(randomState(), end);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A block whose input is missing plays as a block of silent input: the
// engine's tail goes on, bit for bit as a twin given zeros, and nothing the
// host left in the outputs stays.
TEST(Vst3Outputs, MissingInputPlaysAsSilence) {
    struct Case {
        const char* what;
        int32_t inputCount;
        int32_t inputChannels;
        bool inputBuffers;
    };
    const Case cases[] = {
        {"no input bus", 0, 2, true},
        {"an input bus of no channels", 1, 0, true},
        {"an input bus of one channel", 1, 1, true},
        {"an input bus without buffers", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaceInstance subject, twin;
        ringing(subject);
        ringing(twin);
        withSameNoise([&] { playLoud(subject, 4); }, [&] { playLoud(twin, 4); });

        std::vector<float> left(kFrames, kStale), right(kFrames, kStale);
        std::vector<float> hostLeft(kFrames, 0.25f), hostRight(kFrames, 0.25f);
        float* outputs[2] = {left.data(), right.data()};
        float* inputs[2] = {hostLeft.data(), hostRight.data()};
        AudioBusBuffers out{}, in{};
        out.numChannels = 2;
        out.silenceFlags = 3;
        out.channelBuffers32 = outputs;
        in.numChannels = c.inputChannels;
        in.channelBuffers32 = c.inputBuffers ? inputs : nullptr;
        std::vector<float> zerosLeft(kFrames, 0.0f), zerosRight(kFrames, 0.0f);
        withSameNoise(
            [&] { EXPECT_EQ(subject.process(kFrames, &in, c.inputCount, &out, 1), kResultOk); },
            [&] { twin.processStereo(zerosLeft, zerosRight); });
        EXPECT_TRUE(sameBits(left, zerosLeft));
        EXPECT_TRUE(sameBits(right, zerosRight));
        EXPECT_EQ(std::count(left.begin(), left.end(), kStale), 0);
        EXPECT_EQ(out.silenceFlags, 0u);
        // The tail is there to be heard: the test would see it left out.
        EXPECT_GT(*std::max_element(zerosLeft.begin(), zerosLeft.end()), 0.01f);
    }
}

// An output bus the engine cannot play into (one channel, or a channel
// without a buffer) is cleared where it has buffers and flagged silent.
TEST(Vst3Outputs, OutputsTooSmallToPlayIntoAreCleared) {
    struct Case {
        const char* what;
        int32_t channels;
        bool secondBuffer;
        uint64 flags;
    };
    const Case cases[] = {
        {"one channel", 1, true, 1},
        {"no buffer for the second channel", 2, false, 1},
        {"no channels", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaceInstance face;
        std::vector<float> first(kFrames, kStale), second(kFrames, kStale);
        std::vector<float> source(kFrames, 0.5f);
        float* outputs[2] = {first.data(), c.secondBuffer ? second.data() : nullptr};
        float* inputs[2] = {source.data(), source.data()};
        AudioBusBuffers out{}, in{};
        out.numChannels = c.channels;
        out.silenceFlags = 0;
        out.channelBuffers32 = outputs;
        in.numChannels = 2;
        in.channelBuffers32 = inputs;
        EXPECT_EQ(face.process(kFrames, &in, 1, &out, 1), kResultOk);
        const float expected = c.channels > 0 ? 0.0f : kStale;
        EXPECT_EQ(std::count(first.begin(), first.end(), expected), kFrames);
        EXPECT_EQ(out.silenceFlags, c.flags);
    }
    // No output buffers at all: nothing to write, and no harm done.
    FaceInstance face;
    AudioBusBuffers out{};
    out.numChannels = 2;
    EXPECT_EQ(face.process(kFrames, nullptr, 0, &out, 1), kResultOk);
    EXPECT_EQ(face.process(kFrames, nullptr, 0, nullptr, 0), kResultOk);
}

// setActive(false), a new setup and setActive(true) after loud playback:
// the next silent block is a new instance's (nothing of the old resonance
// rings on). A newly made instance's first blocks are untouched by its
// first activation (the comparison with the VST 2.4 build holds them), and
// a deactivation and activation with no new setup goes on where the engine
// was, as the VST 2.4 build's suspend and resume.
TEST(Vst3Activation, ReactivationStartsFromSilence) {
    FaceInstance played, fresh;
    ringing(played);
    ringing(fresh);
    playLoud(played, 8);
    played.stop();
    played.start();

    std::vector<float> left(kFrames, 0.0f), right(kFrames, 0.0f);
    std::vector<float> freshLeft(kFrames, 0.0f), freshRight(kFrames, 0.0f);
    withSameNoise([&] { played.processStereo(left, right); },
                  [&] { fresh.processStereo(freshLeft, freshRight); });
    EXPECT_TRUE(sameBits(left, freshLeft));
    EXPECT_TRUE(sameBits(right, freshRight));
    float peak = 0.0f;
    for (float sample : left) peak = std::max(peak, std::fabs(sample));
    EXPECT_LT(peak, 0.01f);

    FaceInstance paused, playing;
    ringing(paused);
    ringing(playing);
    withSameNoise([&] { playLoud(paused, 8); }, [&] { playLoud(playing, 8); });
    paused.stop();
    paused.component->setActive(1);
    paused.processor->setProcessing(1);
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    std::vector<float> playingLeft(kFrames, 0.0f), playingRight(kFrames, 0.0f);
    withSameNoise([&] { paused.processStereo(left, right); },
                  [&] { playing.processStereo(playingLeft, playingRight); });
    EXPECT_TRUE(sameBits(left, playingLeft));
    EXPECT_TRUE(sameBits(right, playingRight));
    EXPECT_GT(*std::max_element(playingLeft.begin(), playingLeft.end()), 0.01f);
}

}  // namespace
