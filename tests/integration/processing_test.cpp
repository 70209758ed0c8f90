// Audio through processReplacing, separate and in-place buffers as hosts
// pass them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/integration/plugin_under_test.h"

namespace {

// Feeds known samples through the plug-in and compares the output with copies taken beforehand: by
// bytes where the input has to come back, and for finite values where the signal is processed.
// fillSignal makes the input, process chooses between the separate and the in-place call, and
// kLayouts lets a test repeat the same checks for both. The copies are essential, since in-place
// processing writes over the input.
constexpr VstInt32 kMix = 6;
constexpr VstInt32 kBypass = 7;

// A deterministic signal in [-0.5, 0.5), different per channel and block.
void fillSignal(AudioBuffers& buffers, uint32_t seed) {
    // Seed 0 starts the state at 1. The arithmetic wraps modulo 2^32, so a seed gives the same
    // samples on each run.
    uint32_t state = seed * 2654435761u + 1;
    for (int c = 0; c < buffers.numInputs(); ++c)
        for (VstInt32 i = 0; i < buffers.frames(); ++i) {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly, and dividing by 2^24 = 16777216 brings them
            // into [0, 1). For example, 4194304 becomes 0.25 and then -0.25.
            buffers.input(c)[i] = (float)(state >> 8) / 16777216.0f - 0.5f;
        }
}

std::vector<float> copyOf(const float* samples, VstInt32 count) {
    return std::vector<float>(samples, samples + count);
}

bool sameBits(const float* a, const float* b, VstInt32 count) {
    // Compares bytes, not values: == would take 0.0 and -0.0 for equal and a NaN for different
    // from itself, and the bypass test uses both.
    return std::memcmp(a, b, sizeof(float) * (size_t)count) == 0;
}

struct Layout {
    const char* name;
    bool inPlace;
};
const Layout kLayouts[] = {{"separate buffers", false}, {"in place", true}};

bool process(PluginHost& host, AudioBuffers& buffers, bool inPlace) {
    return inPlace ? host.processReplacingInPlace(buffers, buffers.frames())
                   : host.processReplacing(buffers, buffers.frames());
}

// With Mix at 0 the output is the clean input: not the noise the driver
// adds, not the filter, whatever the program.
TEST_F(VornakInstance, MixZeroGivesTheInputBackExactly) {
    startStreaming();
    host.setParameter(kMix, 0.0f);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // The eight blocks of both layouts run through one instance, so later blocks meet whatever
        // state the earlier ones left in it.
        for (uint32_t block = 0; block < 8; ++block) {
            AudioBuffers buffers(2, 2, 512);
            fillSignal(buffers, block);
            auto left = copyOf(buffers.input(0), 512);
            auto right = copyOf(buffers.input(1), 512);
            ASSERT_TRUE(process(host, buffers, layout.inPlace));
            EXPECT_TRUE(sameBits(buffers.output(0), left.data(), 512)) << "block " << block;
            EXPECT_TRUE(sameBits(buffers.output(1), right.data(), 512)) << "block " << block;
        }
    }
}

// With Mix at 1 the filter's output alone comes out: not the input.
TEST_F(VornakInstance, MixOneGivesTheProcessedSignal) {
    startStreaming();
    host.setParameter(kMix, 1.0f);
    AudioBuffers buffers(2, 2, 4096);
    fillSignal(buffers, 3);
    auto left = copyOf(buffers.input(0), 4096);
    ASSERT_TRUE(host.processReplacing(buffers, 4096));
    // A single differing bit satisfies this; the loop below asks only for finite samples.
    EXPECT_FALSE(sameBits(buffers.output(0), left.data(), 4096));
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < 4096; ++i)
            ASSERT_TRUE(std::isfinite(buffers.output(c)[i])) << c << ":" << i;
}

// Bypass copies every bit, the values no arithmetic would keep included.
TEST_F(VornakInstance, BypassIsBitExact) {
    startStreaming();
    host.setParameter(kMix, 1.0f);
    // Just above the switching point: 0.5 still leaves the bypass off.
    host.setParameter(kBypass, 0.51f);
    const float specials[] = {0.0f,
                              -0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::max(),
                              1e-38f};
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        AudioBuffers buffers(2, 2, 1000);
        fillSignal(buffers, 7);
        for (size_t i = 0; i < std::size(specials); ++i) {
            // The left channel gets the nine values at samples 0, 3, ... 24, the right one at 999
            // down to 991, so both ends of the block are covered.
            buffers.input(0)[i * 3] = specials[i];
            buffers.input(1)[999 - i] = specials[i];
        }
        auto left = copyOf(buffers.input(0), 1000);
        auto right = copyOf(buffers.input(1), 1000);
        // Marks the outputs, so that with separate buffers a call that writes nothing cannot pass.
        buffers.fillOutputs(12345.0f);
        ASSERT_TRUE(process(host, buffers, layout.inPlace));
        EXPECT_TRUE(sameBits(buffers.output(0), left.data(), 1000));
        EXPECT_TRUE(sameBits(buffers.output(1), right.data(), 1000));
        // Only separate buffers have an input that must survive the call.
        if (!layout.inPlace) {
            EXPECT_TRUE(sameBits(buffers.input(0), left.data(), 1000));
            EXPECT_TRUE(sameBits(buffers.input(1), right.data(), 1000));
        }
    }
}

// Some hosts never switch the mains on before processing.
TEST_F(VornakInstance, ProcessesWithoutMainsChanged) {
    // startStreaming is left out, so open, sample rate and block size have not been sent either.
    AudioBuffers buffers(2, 2, 256);
    fillSignal(buffers, 11);
    ASSERT_TRUE(host.processReplacing(buffers, 256));
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(buffers.output(c)[i]));
}

TEST_F(VornakInstance, AnEmptyBlockChangesNothing) {
    startStreaming();
    AudioBuffers buffers(2, 2, 4);
    buffers.fillOutputs(7.0f);
    // Asks for 0 frames although the buffers hold 4, so a single write would show as a value other
    // than 7.
    ASSERT_TRUE(host.processReplacing(buffers, 0));
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < 4; ++i) EXPECT_EQ(buffers.output(c)[i], 7.0f);
}

}  // namespace
