/*
 * Loads the echo fixture into a PluginHost and checks how the host answers the plug-in's calls and
 * what it keeps of them. Calls come from the plug-in itself, during its entry and on setParameter,
 * or from the test through vornakHostCallback and receive. The effect pointer decides which host a
 * call belongs to, except while a host is loading. Every attributed call lands in that host's log,
 * which the tests read with calls and callsWith.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/host_registry.h"
#include "host/plugin_host.h"
#include "tests/host/fixture_paths.h"
#include "tests/host/fixtures/echo_protocol.h"

namespace {

// The echo plug-in asks for the version with a null effect, then announces
// MIDI with its own, not yet registered, record: both belong to the host
// that is loading.
TEST(HostCallback, CallsDuringTheEntryAreRecordedOnTheLoadingHost) {
    PluginHost host;
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo"))) << host.error();
    auto calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_TRUE(calls[0].effectWasNull);
    // 2400 is the version a host gives with default options; the next test changes it through
    // hostVersion.
    EXPECT_EQ(calls[0].answer, 2400);
    EXPECT_EQ(calls[1].opcode, audioMasterWantMidi);
    EXPECT_FALSE(calls[1].effectWasNull);
    EXPECT_EQ(calls[1].value, 1);
}

TEST(HostCallback, AnswersTheConfiguredVersion) {
    HostOptions options;
    options.hostVersion = 2300;
    PluginHost host(options);
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo")));
    EXPECT_EQ(host.calls().at(0).answer, 2300);
}

TEST(HostCallback, EachInstanceReportsToItsOwnHost) {
    PluginHost first;
    PluginHost second;
    ASSERT_TRUE(first.load(fixturePath("vornak_fixture_echo")));
    ASSERT_TRUE(second.load(fixturePath("vornak_fixture_echo")));
    // Two loads of one binary need two records, since the callback tells instances apart by their
    // effect pointer.
    ASSERT_NE(first.effect(), second.effect());
    first.clearCalls();
    second.clearCalls();

    first.setParameter(1, 0.25f);
    second.setParameter(2, 0.75f);
    second.setParameter(3, 0.5f);

    auto firstCalls = first.callsWith(audioMasterAutomate);
    auto secondCalls = second.callsWith(audioMasterAutomate);
    // The plug-in answers each setParameter with one audioMasterAutomate, so one call here and two
    // on the second host show that nothing crossed over.
    ASSERT_EQ(firstCalls.size(), 1u);
    EXPECT_EQ(firstCalls[0].index, 1);
    EXPECT_EQ(firstCalls[0].opt, 0.25f);
    ASSERT_EQ(secondCalls.size(), 2u);
    EXPECT_EQ(secondCalls[0].index, 2);
    EXPECT_EQ(secondCalls[1].index, 3);
    // Parameter 2 was set on the second instance alone, so the first still has its zero.
    EXPECT_EQ(first.getParameter(2), 0.0f);
    EXPECT_EQ(second.getParameter(2), 0.75f);

    // After one closes, the other is still served.
    first.close();
    // Drops the two automate calls from above, so that the count of one is the new call.
    second.clearCalls();
    second.setParameter(0, 1.0f);
    EXPECT_EQ(second.callsWith(audioMasterAutomate).size(), 1u);
}

TEST(HostCallback, CallsFromNoKnownInstanceAreCountedNotCrashed) {
    // The counter is shared by the whole process and other tests may have raised it, so only the
    // difference is compared.
    long before = unattributedHostCalls();
    EXPECT_EQ(vornakHostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0), 2400);
    EXPECT_EQ(vornakHostCallback(nullptr, audioMasterAutomate, 3, 0, nullptr, 0.5f), 0);
    EXPECT_EQ(unattributedHostCalls(), before + 2);
}

TEST(HostCallback, AnswersCanDoFromTheOptionsAndRecordsTheText) {
    HostOptions options;
    options.canDo = {"sizeWindow"};
    PluginHost host(options);
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo")));
    char yes[] = "sizeWindow";
    // It begins with the supported word, so a match on the prefix alone would wrongly answer 1.
    char other[] = "sizeWindowX";
    EXPECT_EQ(host.receive(host.effect(), audioMasterCanDo, 0, 0, yes, 0), 1);
    EXPECT_EQ(host.receive(host.effect(), audioMasterCanDo, 0, 0, other, 0), 0);
    auto asked = host.callsWith(audioMasterCanDo);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "sizeWindow");
    EXPECT_EQ(asked[1].text, "sizeWindowX");
}

TEST(HostCallback, GivesItsNamesRateAndBlockSize) {
    PluginHost host;
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo")));
    host.setSampleRate(96000);
    host.setBlockSize(333);
    AEffect* effect = host.effect();
    EXPECT_EQ(vornakHostCallback(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0), 96000);
    EXPECT_EQ(vornakHostCallback(effect, audioMasterGetBlockSize, 0, 0, nullptr, 0), 333);
    EXPECT_EQ(vornakHostCallback(effect, audioMasterCurrentId, 0, 0, nullptr, 0), kEchoUniqueId);
    char vendor[64];
    // With every byte set to 'x', the comparison below holds only if the host writes the
    // terminating zero as well.
    std::memset(vendor, 'x', sizeof vendor);
    EXPECT_EQ(vornakHostCallback(effect, audioMasterGetVendorString, 0, 0, vendor, 0), 1);
    EXPECT_STREQ(vendor, "Vornak");
    // No pointer, no text and no crash.
    EXPECT_EQ(vornakHostCallback(effect, audioMasterGetProductString, 0, 0, nullptr, 0), 0);
}

TEST(HostCallback, ARespondHookOverridesTheBuiltInAnswer) {
    HostOptions options;
    options.respond = [](const HostCall& call, void*) -> std::optional<VstIntPtr> {
        if (call.opcode == audioMasterGetBlockSize) return 77;
        // An empty optional hands the call back to the built-in answer, which is why the version
        // call made while loading still got 2400.
        return std::nullopt;
    };
    PluginHost host(options);
    ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo")));
    EXPECT_EQ(vornakHostCallback(host.effect(), audioMasterGetBlockSize, 0, 0, nullptr, 0), 77);
    EXPECT_EQ(host.callsWith(audioMasterGetBlockSize).at(0).answer, 77);
    EXPECT_EQ(host.calls().at(0).answer, 2400);
}

}  // namespace
