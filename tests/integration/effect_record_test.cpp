// What a host reads from the AEffect record right after creation.
#include <gtest/gtest.h>

#include "tests/integration/plugin_under_test.h"

namespace {

// Compares the AEffect record with fixed values and checks which calls reach the host while the
// plug-in is being created. The fixture's tests find an instance already loaded by SetUp and read
// its record or call log without asking anything else of it first. The VornakEntry tests build
// their own PluginHost, because the entry name and the host version have to be set before load. At
// creation the version question comes first, with a null effect, and the wish for MIDI follows.
TEST_F(VornakInstance, RecordDescribesAStereoEffect) {
    const AEffect& effect = *host.effect();
    EXPECT_EQ(effect.magic, kEffectMagic);
    EXPECT_EQ(effect.numInputs, 2);
    EXPECT_EQ(effect.numOutputs, 2);
    EXPECT_EQ(effect.numParams, 12);
    EXPECT_EQ(effect.numPrograms, 100);
    EXPECT_EQ(effect.uniqueID, fourCharCode('V', 'R', 'N', 'K'));
    // The letters are 0x56, 0x52, 0x4E and 0x4B, so this literal also fixes the byte order of
    // fourCharCode: first letter highest.
    EXPECT_EQ(effect.uniqueID, 0x56524E4B);
    EXPECT_EQ(effect.version, 1);
    EXPECT_EQ(effect.initialDelay, 0);
    EXPECT_EQ(effect.ioRatio, 1.0f);
    EXPECT_NE(effect.dispatcher, nullptr);
    EXPECT_NE(effect.processReplacing, nullptr);
    EXPECT_NE(effect.setParameter, nullptr);
    EXPECT_NE(effect.getParameter, nullptr);
}

// One row per flag a host looks at.
TEST_F(VornakInstance, FlagsAreExactlyTheOffered) {
    struct Flag {
        const char* name;
        VstInt32 bit;
        bool raised;
    };
    const Flag flags[] = {
        {"effFlagsHasEditor", effFlagsHasEditor, true},
        {"effFlagsCanReplacing", effFlagsCanReplacing, true},
        {"effFlagsProgramChunks", effFlagsProgramChunks, false},
        {"effFlagsIsSynth", effFlagsIsSynth, false},
        {"effFlagsNoSoundInStop", effFlagsNoSoundInStop, false},
        {"effFlagsCanDoubleReplacing", effFlagsCanDoubleReplacing, false},
    };
    // Collects the raised rows, ending as effFlagsHasEditor | effFlagsCanReplacing. The loop alone
    // would miss a bit that has no row.
    VstInt32 expected = 0;
    for (const Flag& flag : flags) {
        EXPECT_EQ((host.effect()->flags & flag.bit) != 0, flag.raised) << flag.name;
        if (flag.raised) expected |= flag.bit;
    }
    // No deprecated or unknown bit either.
    EXPECT_EQ(host.effect()->flags, expected);
}

TEST(VornakEntry, BothExportedNamesCreateAnInstance) {
    for (const char* name : {"VSTPluginMain", "main"}) {
        HostOptions options;
        options.entryName = name;
        PluginHost host(options);
        ASSERT_TRUE(host.load(pluginUnderTest())) << host.error();
        EXPECT_EQ(host.entryName(), name);
        EXPECT_EQ(host.effect()->uniqueID, 0x56524E4B) << name;
    }
}

TEST(VornakEntry, AHostThatIsNotVstGetsNoRecord) {
    HostOptions options;
    // The host's version has to be set before load, since the plug-in asks for it during creation.
    options.hostVersion = 0;
    PluginHost host(options);
    EXPECT_FALSE(host.load(pluginUnderTest()));
    EXPECT_NE(host.error().find("returned no effect"), std::string::npos) << host.error();
    // The version question is all that happened.
    auto calls = host.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_TRUE(calls[0].effectWasNull);
}

TEST_F(VornakInstance, CreationAsksTheVersionThenAnnouncesMidi) {
    auto calls = host.calls();
    // The log is indexed below, so a shorter one has to end the test here.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_TRUE(calls[0].effectWasNull);
    auto wantMidi = host.callsWith(audioMasterWantMidi);
    ASSERT_EQ(wantMidi.size(), 1u);
    EXPECT_EQ(wantMidi[0].value, 1);
}

}  // namespace
