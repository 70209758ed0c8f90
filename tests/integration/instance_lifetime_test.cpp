// Creating, running side by side and closing instances of one binary.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/integration/plugin_under_test.h"

namespace {

// Takes one instance through its whole life, from load and open over processing to close, then
// loads and opens twenty in a row, and finally runs two at once. The last test looks for state
// that two instances of one binary might share: program, parameters and the host callback must
// stay separate, and one instance must go on processing after the other is gone.
constexpr VstInt32 kMix = 6;
constexpr VstInt32 kBypass = 7;

TEST(VornakLifetime, CloseReleasesTheInstance) {
    PluginHost host;
    ASSERT_TRUE(host.load(pluginUnderTest())) << host.error();
    host.open();
    host.setSampleRate(48000);
    host.mainsChanged(true);
    AudioBuffers buffers(2, 2, 128);
    ASSERT_TRUE(host.processReplacing(buffers, 128));
    host.mainsChanged(false);
    host.close();
    EXPECT_FALSE(host.isLoaded());
}

TEST(VornakLifetime, ManyInstancesComeAndGo) {
    for (int round = 0; round < 20; ++round) {
        PluginHost host;
        ASSERT_TRUE(host.load(pluginUnderTest())) << host.error();
        host.open();
    }  // each closed by its host
}

TEST(VornakLifetime, TwoInstancesAreIndependent) {
    // Held by pointer so that it can be destroyed in the middle of the test while the second lives
    // on.
    auto first = std::make_unique<PluginHost>();
    PluginHost second;
    ASSERT_TRUE(first->load(pluginUnderTest())) << first->error();
    ASSERT_TRUE(second.load(pluginUnderTest())) << second.error();
    ASSERT_NE(first->effect(), second.effect());
    for (PluginHost* host : {first.get(), &second}) {
        host->open();
        host->setSampleRate(44100);
        host->mainsChanged(true);
    }

    first->setProgram(5);
    first->setParameter(kBypass, 1.0f);
    // Read after the program change, so it is the reference for what the second's Mix of 0 must
    // leave alone.
    float firstMix = first->getParameter(kMix);
    second.setParameter(kMix, 0.0f);
    EXPECT_EQ(first->getProgram(), 5);
    EXPECT_EQ(second.getProgram(), 0);
    EXPECT_EQ(first->getParameter(kBypass), 1.0f);
    EXPECT_EQ(second.getParameter(kBypass), 0.0f);
    EXPECT_EQ(first->getParameter(kMix), firstMix);
    EXPECT_EQ(second.getParameter(kMix), 0.0f);

    // Each one's calls reach its own host.
    first->clearCalls();
    second.clearCalls();
    second.mainsChanged(true);
    EXPECT_TRUE(first->calls().empty());
    EXPECT_EQ(second.callsWith(audioMasterWantMidi).size(), 1u);

    // The second keeps working once the first is closed.
    first.reset();
    AudioBuffers buffers(2, 2, 300);
    for (VstInt32 i = 0; i < 300; ++i) {
        buffers.input(0)[i] = 0.001f * (float)i;
        buffers.input(1)[i] = -0.001f * (float)i;
    }
    float left[300];
    // The expected samples are copied before processing, so the check does not depend on what
    // happens to the input buffer.
    std::memcpy(left, buffers.input(0), sizeof left);
    ASSERT_TRUE(second.processReplacing(buffers, 300));
    EXPECT_EQ(std::memcmp(buffers.output(0), left, sizeof left), 0);  // Mix 0
}

}  // namespace
