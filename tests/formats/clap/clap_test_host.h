// A small CLAP host for the face's tests: a host record whose params, state,
// preset-load and timer extensions count what the plug-in asks, and one plug-in of the
// face's factory, created and initialised, with helpers for process calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/clap/clap_factory.h"
#include "formats/clap/interface/clap_extensions.h"
#include "formats/clap/interface/clap_presets.h"
#include "host/clap/clap_event_lists.h"

// The CLAP callbacks are plain function pointers, so each finds its ClapTestHost through hostData.
// Because record holds the object's own address, a copied or moved host would still count into the
// old one; keep it in place for as long as a plug-in uses record.
struct ClapTestHost {
    ClapTestHost() {
        record.clapVersion = clap::kVersion;
        record.hostData = this;
        record.name = "test host";
        record.vendor = "";
        record.url = "";
        record.version = "1";
        record.getExtension = extension;
        record.requestRestart = [](const clap::Host*) {};
        record.requestProcess = [](const clap::Host*) {};
        // Only counts the request. Nothing here calls the plug-in's main-thread callback in
        // answer, so a test that needs it must make the call itself.
        record.requestCallback = [](const clap::Host* host) { ++self(host).callbacks; };
    }

    static ClapTestHost& self(const clap::Host* host) {
        return *static_cast<ClapTestHost*>(host->hostData);
    }

    static const void* extension(const clap::Host*, const char* id) {
        // The tables are static, so the pointers handed out stay valid after the return and are
        // shared by all hosts; the counts stay separate because the lambdas reach them through
        // self.
        static const clap::HostParams params{
            [](const clap::Host* host, uint32_t) { ++self(host).rescans; },
            [](const clap::Host*, clap::Id, uint32_t) {},
            [](const clap::Host* host) { ++self(host).flushRequests; }};
        static const clap::HostState state{[](const clap::Host* host) { ++self(host).dirty; }};
        static const clap::HostTimerSupport timers{
            [](const clap::Host* host, uint32_t period, clap::Id* timerId) {
                self(host).timerPeriods.push_back(period);
                *timerId = 7;
                return true;
            },
            [](const clap::Host* host, clap::Id) {
                // Empties the list whatever the id, since every registration is given the same id
                // 7. An empty list therefore means no timer is registered, which fits one timer at
                // a time.
                self(host).timerPeriods.clear();
                return true;
            }};
        static const clap::HostPosixFdSupport fds{
            [](const clap::Host* host, int fd, uint32_t) {
                self(host).fds.push_back(fd);
                return true;
            },
            [](const clap::Host*, int, uint32_t) { return true; },
            [](const clap::Host* host, int) {
                self(host).fds.clear();
                return true;
            }};
        static const clap::HostPresetLoad presetLoad{
            [](const clap::Host* host, uint32_t, const char*, const char*, int32_t,
               const char* message) {
                ++self(host).presetErrors;
                EXPECT_NE(message, nullptr);
            },
            [](const clap::Host* host, uint32_t kind, const char* location, const char* key) {
                EXPECT_EQ(kind, (uint32_t)clap::kPresetLocationPlugin);
                EXPECT_EQ(location, nullptr);
                // Building a std::string from a null key would be undefined behaviour, so null is
                // recorded as a readable text that a failed comparison then shows.
                self(host).loadedKeys.push_back(key ? key : "(null)");
            }};
        // Ids are compared by their characters, as the plug-in's strings need not share addresses
        // with the constants here.
        if (std::strcmp(id, clap::kExtParams) == 0) return &params;
        if (std::strcmp(id, clap::kExtPresetLoad) == 0) return &presetLoad;
        if (std::strcmp(id, clap::kExtState) == 0) return &state;
        if (std::strcmp(id, clap::kExtTimerSupport) == 0) return &timers;
        if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) return &fds;
        return nullptr;
    }

    clap::Host record{};
    int callbacks = 0;
    int rescans = 0;
    int flushRequests = 0;
    int dirty = 0;
    int presetErrors = 0;
    std::vector<std::string> loadedKeys;  // what the plug-in reported as loaded
    std::vector<uint32_t> timerPeriods;
    std::vector<int> fds;
};

// The entry initialised and one plug-in created and initialised.
class ClapPluginTest : public testing::Test {
protected:
    // The order matters: the factory answers only after entryInit, and CLAP allows getExtension
    // only after init. A failed ASSERT here skips the test body, yet TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(clapface::entryInit("test"));
        factory = static_cast<const clap::PluginFactory*>(
            clapface::entryGetFactory(clap::kPluginFactoryId));
        ASSERT_NE(factory, nullptr);
        plugin = factory->createPlugin(factory, &host.record, clapface::vornakDescriptor().id);
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(plugin->init(plugin));
        params =
            static_cast<const clap::PluginParams*>(plugin->getExtension(plugin, clap::kExtParams));
        ASSERT_NE(params, nullptr);
    }
    void TearDown() override {
        // plugin is null if SetUp stopped early. The instance goes before the entry is closed, and
        // host, being a member, is still alive while destroy runs.
        if (plugin) plugin->destroy(plugin);
        clapface::entryDeinit();
    }

    void startStreaming(double rate = 44100, uint32_t maxFrames = 4096) {
        // A failed ASSERT leaves only this helper, and the test goes on. Blocks given to
        // processBlock afterwards should not be longer than maxFrames.
        ASSERT_TRUE(plugin->activate(plugin, rate, 1, maxFrames));
        ASSERT_TRUE(plugin->startProcessing(plugin));
    }

    // One block of left/right in place, with the given events.
    int32_t processBlock(std::vector<float>& left, std::vector<float>& right,
                         const ClapInputEvents& events) {
        float* channels[2] = {left.data(), right.data()};
        clap::AudioBuffer input{channels, nullptr, 2, 0, 0};
        clap::AudioBuffer output{channels, nullptr, 2, 0, 0};
        clap::Process call{};
        // The frame count comes from left alone, so right must be at least as long.
        call.framesCount = (uint32_t)left.size();
        call.audioInputs = &input;
        call.audioOutputs = &output;
        call.audioInputsCount = 1;
        call.audioOutputsCount = 1;
        call.inEvents = events.list();
        call.outEvents = out.list();
        return plugin->process(plugin, &call);
    }

    double value(clap::Id id) {
        // ASSERT cannot be used in a function that returns a value, so a failed call is reported
        // by EXPECT and the test carries on with the result.
        double result = -1;
        EXPECT_TRUE(params->getValue(plugin, id, &result));
        return result;
    }

    // The value events the plug-in reported, as (id, value) pairs.
    std::vector<std::pair<clap::Id, double>> reportedValues() const {
        std::vector<std::pair<clap::Id, double>> values;
        for (const ClapEventStorage& event : out.received())
            if (event.header.type == clap::kEventParamValue)
                values.emplace_back(event.paramValue.paramId, event.paramValue.value);
        return values;
    }

    ClapTestHost host;
    const clap::PluginFactory* factory = nullptr;
    const clap::Plugin* plugin = nullptr;
    const clap::PluginParams* params = nullptr;
    ClapOutputEvents out;
};
