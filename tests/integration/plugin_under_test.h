// The Vornak binary the integration tests load: the one this build made, or
// the file named by the environment variable VORNAK_PLUGIN (to check an
// installed copy).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/plugin_host.h"

inline std::string pluginUnderTest() {
    const char* chosen = std::getenv("VORNAK_PLUGIN");
    return chosen && *chosen ? chosen : VORNAK_PLUGIN_PATH;
}

// One freshly created instance per test, as a host holds it after loading.
class VornakInstance : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.load(pluginUnderTest())) << host.error(); }

    // What a host does before streaming audio.
    void startStreaming(float sampleRate = 44100, VstInt32 blockSize = 512) {
        host.open();
        host.setSampleRate(sampleRate);
        host.setBlockSize(blockSize);
        host.mainsChanged(true);
    }

    PluginHost host;
};
