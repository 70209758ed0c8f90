// The entry, the factory and the plug-in's life cycle in the orders hosts
// use, and the defined answers to calls out of order or with bad arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/formats/clap/clap_test_host.h"

namespace {

// Asks again on each call, because the answer changes with the init count; a null answer passes
// through the cast as null.
const clap::PluginFactory* factoryNow() {
    return static_cast<const clap::PluginFactory*>(
        clapface::entryGetFactory(clap::kPluginFactoryId));
}

// Inits are counted: 1, 2, then 1 after the first deinit, and only 0 turns the factory off. The
// first check needs a count of 0 at the start, so other tests in the same process must pair their
// inits and deinits.
TEST(ClapEntry, FactoryAnswersOnlyBetweenFirstInitAndLastDeinit) {
    EXPECT_EQ(factoryNow(), nullptr);
    ASSERT_TRUE(clapface::entryInit("a"));
    ASSERT_TRUE(clapface::entryInit("a"));  // a second init, as some hosts do
    EXPECT_NE(factoryNow(), nullptr);
    clapface::entryDeinit();
    EXPECT_NE(factoryNow(), nullptr);
    clapface::entryDeinit();
    EXPECT_EQ(factoryNow(), nullptr);
    // The count must stop at 0. Were it to reach -1, the single init that follows would only bring
    // it back to 0 and the factory would stay null.
    clapface::entryDeinit();  // one too many changes nothing
    ASSERT_TRUE(clapface::entryInit("a"));
    EXPECT_NE(factoryNow(), nullptr);
    EXPECT_NE(clapface::entryGetFactory(clap::kPresetDiscoveryFactoryId), nullptr);
    EXPECT_EQ(clapface::entryGetFactory("clap.no-such-factory"), nullptr);
    EXPECT_EQ(clapface::entryGetFactory(nullptr), nullptr);
    clapface::entryDeinit();
    EXPECT_EQ(clapface::entryGetFactory(clap::kPresetDiscoveryFactoryId), nullptr);
}

TEST(ClapEntry, DescriptorNamesTheEffect) {
    const clap::PluginDescriptor& descriptor = clapface::vornakDescriptor();
    EXPECT_TRUE(clap::versionIsCompatible(descriptor.clapVersion));
    EXPECT_STREQ(descriptor.name, "Vornak");
    // With start position 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(std::string(descriptor.id).rfind("com.", 0), 0u);
    std::string features;
    // The feature list ends with a null pointer. Each name gets a space after it, so the expected
    // text ends in one, and the order of the features counts too.
    for (const char* const* f = descriptor.features; *f; ++f) features += std::string(*f) + " ";
    EXPECT_EQ(features, "audio-effect filter distortion stereo ");
}

TEST(ClapEntry, FactoryRefusesWhatIsNotOurs) {
    ClapTestHost host;
    ASSERT_TRUE(clapface::entryInit("a"));
    const clap::PluginFactory* factory = factoryNow();
    EXPECT_EQ(factory->getPluginCount(factory), 1u);
    EXPECT_NE(factory->getPluginDescriptor(factory, 0), nullptr);
    EXPECT_EQ(factory->getPluginDescriptor(factory, 1), nullptr);
    EXPECT_EQ(factory->createPlugin(factory, &host.record, "com.other.plugin"), nullptr);
    EXPECT_EQ(factory->createPlugin(factory, &host.record, nullptr), nullptr);
    EXPECT_EQ(factory->createPlugin(factory, nullptr, clapface::vornakDescriptor().id), nullptr);
    ClapTestHost old;
    // Only the version differs from the host record that the fixture's plug-in is created with;
    // CLAP treats versions below 1.0.0 as incompatible.
    old.record.clapVersion = {0, 9, 0};
    EXPECT_EQ(factory->createPlugin(factory, &old.record, clapface::vornakDescriptor().id),
              nullptr);
    clapface::entryDeinit();
}

TEST_F(ClapPluginTest, StreamsInTheHostsOrders) {
    std::vector<float> left(64, 0.25f), right(64, -0.25f);
    ClapInputEvents none;
    // Not active: nothing is processed.
    EXPECT_FALSE(plugin->startProcessing(plugin));
    EXPECT_EQ(processBlock(left, right, none), clap::kProcessError);
    // A largest block of 0 frames is refused and must leave the plug-in inactive, or the first
    // activate in the loop would fail.
    EXPECT_FALSE(plugin->activate(plugin, 44100, 1, 0));

    // The second round shows that deactivate leaves the plug-in ready to be activated again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
        // The refusal must not disturb the activation in force: startProcessing has to succeed
        // right after it.
        EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));  // already active
        ASSERT_TRUE(plugin->startProcessing(plugin));
        EXPECT_EQ(processBlock(left, right, none), clap::kProcessContinue);
        plugin->stopProcessing(plugin);
        // Active and stopped: start again.
        ASSERT_TRUE(plugin->startProcessing(plugin));
        plugin->reset(plugin);
        EXPECT_EQ(processBlock(left, right, none), clap::kProcessContinue);
        plugin->stopProcessing(plugin);
        plugin->deactivate(plugin);
    }
    EXPECT_EQ(processBlock(left, right, none), clap::kProcessError);
    // Destroyed while streaming: the instance goes all the same.
    startStreaming();
}

TEST_F(ClapPluginTest, ProcessWithoutUsableBuffersIsAnError) {
    startStreaming();
    clap::Process call{};
    call.framesCount = 16;
    // Buffer counts and pointers are all zero here; the last case in this test has buffers whose
    // two channel pointers are null, so both levels are checked.
    EXPECT_EQ(plugin->process(plugin, &call), clap::kProcessError);
    EXPECT_EQ(plugin->process(plugin, nullptr), clap::kProcessError);
    float* missing[2] = {nullptr, nullptr};
    clap::AudioBuffer buffer{missing, nullptr, 2, 0, 0};
    call.audioInputs = &buffer;
    call.audioOutputs = &buffer;
    call.audioInputsCount = 1;
    call.audioOutputsCount = 1;
    EXPECT_EQ(plugin->process(plugin, &call), clap::kProcessError);
}

TEST_F(ClapPluginTest, ExtensionsAnswerByIdAndPortsAreStereo) {
    for (const char* id :
         {clap::kExtAudioPorts, clap::kExtNotePorts, clap::kExtParams, clap::kExtState,
          clap::kExtLatency, clap::kExtGui, clap::kExtTimerSupport})
        EXPECT_NE(plugin->getExtension(plugin, id), nullptr) << id;
    EXPECT_EQ(plugin->getExtension(plugin, "clap.unknown"), nullptr);
    EXPECT_EQ(plugin->getExtension(plugin, nullptr), nullptr);

    const auto* ports = static_cast<const clap::PluginAudioPorts*>(
        plugin->getExtension(plugin, clap::kExtAudioPorts));
    clap::AudioPortInfo in{}, output{};
    ASSERT_EQ(ports->count(plugin, true), 1u);
    ASSERT_EQ(ports->count(plugin, false), 1u);
    ASSERT_TRUE(ports->get(plugin, 0, true, &in));
    ASSERT_TRUE(ports->get(plugin, 0, false, &output));
    // Port 1 is past the count. The checks below still read the same record, so the refused call
    // must leave it as the first call filled it.
    EXPECT_FALSE(ports->get(plugin, 1, true, &in));
    EXPECT_EQ(in.channelCount, 2u);
    EXPECT_EQ(output.channelCount, 2u);
    // The in-place pair must be named from both sides; it tells the host that it may pass the same
    // buffers for input and output, as processBlock does.
    EXPECT_EQ(in.inPlacePair, output.id);
    EXPECT_EQ(output.inPlacePair, in.id);
    EXPECT_STREQ(in.portType, clap::kPortStereo);
    EXPECT_TRUE(in.flags & clap::kAudioPortIsMain);

    const auto* notes = static_cast<const clap::PluginNotePorts*>(
        plugin->getExtension(plugin, clap::kExtNotePorts));
    clap::NotePortInfo note{};
    ASSERT_EQ(notes->count(plugin, true), 1u);
    EXPECT_EQ(notes->count(plugin, false), 0u);
    ASSERT_TRUE(notes->get(plugin, 0, true, &note));
    EXPECT_FALSE(notes->get(plugin, 0, false, &note));
    // Compared whole, not by bit, so MIDI must be the only dialect offered.
    EXPECT_EQ(note.supportedDialects, clap::kNoteDialectMidi);
    EXPECT_EQ(note.preferredDialect, clap::kNoteDialectMidi);

    const auto* latency =
        static_cast<const clap::PluginLatency*>(plugin->getExtension(plugin, clap::kExtLatency));
    EXPECT_EQ(latency->get(plugin), 0u);
}

}  // namespace
