// A subset of the stress covering array through the built plug-in binary,
// loaded and driven by the host library as a host drives it: every eighth
// row, so every block size and sample rate still meets the real entry
// point, the dispatcher and the exported processReplacing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/plugin_host.h"
#include "stress_cases.h"

namespace {

std::string pluginUnderTest() {
    const char* chosen = std::getenv("VORNAK_PLUGIN");
    return chosen && *chosen ? chosen : VORNAK_PLUGIN_PATH;
}

class BinaryEffect {
public:
    BinaryEffect() { loaded = host.load(pluginUnderTest()); }
    bool isLoaded() const { return loaded; }
    const std::string& error() const { return host.error(); }

    void configure(float sampleRate, int blockSize) {
        host.open();
        host.setSampleRate(sampleRate);
        host.setBlockSize(blockSize);
        host.mainsChanged(true);
    }
    void setParameter(int index, float value) { host.setParameter(index, value); }
    void process(float** inputs, float** outputs, int frames) {
        AEffect* e = host.effect();
        e->processReplacing(e, inputs, outputs, frames);
    }

private:
    PluginHost host;
    bool loaded = false;
};

TEST(StressBinary, EveryEighthCaseGivesFiniteOutput) {
    const auto cases = stress::stressCases();
    int run = 0, failures = 0;
    for (size_t i = 0; i < cases.size(); i += 8, ++run) {
        BinaryEffect effect;
        ASSERT_TRUE(effect.isLoaded()) << effect.error();
        stress::StressOutcome outcome = stress::runStressCase(cases[i], effect);
        if (outcome.firstNonFinite >= 0 && ++failures <= 20)
            ADD_FAILURE() << cases[i].describe() << ": non-finite output from frame "
                          << outcome.firstNonFinite;
    }
    EXPECT_EQ(failures, 0);
    std::printf("stress (through the binary): %d cases\n", run);
}

}  // namespace
