// The plug-in's answers to a host's questions through the dispatcher.
#include <gtest/gtest.h>

#include "tests/integration/plugin_under_test.h"
#include "tests/support/can_do_cases.h"

namespace {

// Puts questions to a freshly loaded instance, which the fixture creates for each test in SetUp,
// and compares the answers with fixed values. A deliberate change to a name, number or parameter
// text of the plug-in therefore has to be made here too. No test opens the effect or starts
// streaming first; only the last one switches the mains, and it reads the call log that the host
// keeps.
TEST_F(VornakInstance, DescribesItself) {
    EXPECT_EQ(host.getEffectName(), "Vornak");
    EXPECT_EQ(host.getProductString(), "Vornak");
    auto vendor = host.getVendorString();
    // Ends the test on a missing answer, because the next lines dereference the optional.
    ASSERT_TRUE(vendor.has_value());
    EXPECT_FALSE(vendor->empty());
    EXPECT_LE(vendor->size(), 63u);
    EXPECT_EQ(host.getVendorVersion(), 1000);
    EXPECT_EQ(host.getPlugCategory(), kPlugCategEffect);
    EXPECT_EQ(host.getVstVersion(), 2400);
    EXPECT_EQ(host.getTailSize(), 0);
}

TEST_F(VornakInstance, CanDoKnowsExactlyThreeTexts) {
    for (const vornaktest::CanDoCase& c : vornaktest::kCanDoCases)
        EXPECT_EQ(host.canDo(c.text), c.answer) << '"' << c.text << '"';
}

TEST_F(VornakInstance, StartsOnTheFirstFactoryProgram) {
    EXPECT_EQ(host.getProgram(), 0);
    EXPECT_EQ(host.getProgramName(), "LP 30dB");
    EXPECT_EQ(host.getProgramNameIndexed(0), "LP 30dB");
    // The float nearest to 0.015 is about 0.0149999997, so cutting it after six decimals gives the
    // 0.014999 below, where rounding would give 0.015000.
    EXPECT_EQ(host.getParameter(0), 0.015f);
    EXPECT_EQ(host.getParameterDisplay(0), "0.014999");
}

TEST_F(VornakInstance, NamesItsTwelveParameters) {
    const char* names[12] = {"FiltType", "Cutoff", "Reso", "DistType", "Drive", "DistRout",
                             "Mix",      "Bypass", "-",    "-",        "-",     "-"};
    for (VstInt32 i = 0; i < 12; ++i) {
        EXPECT_EQ(host.getParameterName(i), names[i]) << i;
        EXPECT_TRUE(host.canBeAutomated(i)) << i;
        // Hosts allocate 8 characters and the terminator for these texts.
        EXPECT_LE(host.getParameterName(i).size(), 8u) << i;
        EXPECT_LE(host.getParameterLabel(i).size(), 8u) << i;
        EXPECT_LE(host.getParameterDisplay(i).size(), 8u) << i;
    }
}

TEST_F(VornakInstance, MainsOnAnnouncesMidiAndMainsOffSendsNothing) {
    // Creation already announces MIDI once; without clearing the log the count of one below would
    // include that call.
    host.clearCalls();
    host.mainsChanged(true);
    auto calls = host.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, audioMasterWantMidi);
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_FALSE(calls[0].effectWasNull);

    host.clearCalls();
    host.mainsChanged(false);
    EXPECT_TRUE(host.calls().empty());
}

}  // namespace
