/*
 * Checks how PluginHost loads a binary: which entry it picks, why it refuses a broken one, and
 * what a second load does to the first instance. The refusals run as a parameterised test over
 * small fixture binaries, each paired with a piece of the expected error text. The successful
 * loads use two echo fixtures, one reached through VSTPluginMain and one through main.
 */
#include <gtest/gtest.h>

#include "host/plugin_host.h"
#include "tests/host/fixture_paths.h"
#include "tests/host/fixtures/echo_protocol.h"

namespace {

struct RefusedCase {
    const char* fixture;
    // Copied into HostOptions::entryName. Asking for "main" in the echo fixture fails although the
    // same file loads through VSTPluginMain, so a named entry has no fallback.
    const char* entryName;
    const char* expectedInError;
};

class RefusedLoad : public testing::TestWithParam<RefusedCase> {};

// Each broken binary gives a clear reason and leaves the host without an
// instance (the bad-magic fixture aborts if its dispatcher is ever called).
TEST_P(RefusedLoad, GivesAClearErrorAndNoInstance) {
    const RefusedCase& c = GetParam();
    HostOptions options;
    options.entryName = c.entryName;
    PluginHost host(options);
    std::string path = fixturePath(c.fixture);
    EXPECT_FALSE(host.load(path));
    EXPECT_FALSE(host.isLoaded());
    EXPECT_EQ(host.effect(), nullptr);
    EXPECT_NE(host.error().find(c.expectedInError), std::string::npos) << host.error();
    // The message has to name the file as well as the reason.
    EXPECT_NE(host.error().find(path), std::string::npos) << host.error();
    // Calls on a host without an instance do nothing and answer nothing.
    EXPECT_EQ(host.dispatch(effGetVendorVersion), 0);
    EXPECT_EQ(host.getParameter(0), 0.0f);
    // Two channels each way and 16 frames suit the echo plug-in, so the refusal below comes from
    // the missing instance and not from the buffers.
    AudioBuffers buffers(2, 2, 16);
    EXPECT_FALSE(host.processReplacing(buffers, 16));
}

INSTANTIATE_TEST_SUITE_P(
    BrokenBinaries, RefusedLoad,
    testing::Values(RefusedCase{"vornak_fixture_does_not_exist", "", "cannot load"},
                    RefusedCase{"vornak_fixture_no_entry", "", "neither VSTPluginMain nor main"},
                    RefusedCase{"vornak_fixture_null_entry", "", "returned no effect"},
                    RefusedCase{"vornak_fixture_bad_magic", "", "magic is not 'VstP'"},
                    RefusedCase{"vornak_fixture_echo", "main", "no entry named 'main'"}));

TEST(PluginLoading, PrefersVSTPluginMainAndFallsBackToMain) {
    PluginHost modern;
    ASSERT_TRUE(modern.load(fixturePath("vornak_fixture_echo"))) << modern.error();
    EXPECT_EQ(modern.entryName(), "VSTPluginMain");
    EXPECT_EQ(modern.effect()->uniqueID, kEchoUniqueId);

    PluginHost old;
    ASSERT_TRUE(old.load(fixturePath("vornak_fixture_echo_main"))) << old.error();
    EXPECT_EQ(old.entryName(), "main");
    EXPECT_EQ(old.effect()->uniqueID, kEchoUniqueId);
}

TEST(PluginLoading, AHostThatIsNotVstGetsNoInstance) {
    HostOptions options;
    // The echo entry asks for the version first and returns no effect on 0, so the log ends before
    // its audioMasterWantMidi call.
    options.hostVersion = 0;
    PluginHost host(options);
    EXPECT_FALSE(host.load(fixturePath("vornak_fixture_echo")));
    EXPECT_NE(host.error().find("returned no effect"), std::string::npos) << host.error();
    auto calls = host.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_TRUE(calls[0].effectWasNull);
    EXPECT_EQ(calls[0].answer, 0);
}

TEST(PluginLoading, LoadingAgainClosesThePreviousInstance) {
    PluginHost host;
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo")));
    host.clearCalls();
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo_main")));
    // The old instance reports its effClose back as kEchoBase + effClose, and the log keeps that
    // call across the second load.
    auto closes = host.callsWith(kEchoBase + effClose);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(host.entryName(), "main");
}

}  // namespace
