// The host library against a VST 2.4 plug-in it was not written with:
// Debian's lsp-plugins-vst, when installed (Linux only).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/plugin_host.h"

namespace {

#ifndef _WIN32
// A stereo effect from the package, or empty. VORNAK_THIRD_PARTY_PLUGIN
// names another binary to try instead.
std::string findThirdPartyPlugin() {
    // The named file is returned without looking whether it exists, so a wrong path fails the test
    // at load instead of skipping it.
    const char* chosen = std::getenv("VORNAK_THIRD_PARTY_PLUGIN");
    if (chosen && *chosen) return chosen;
    namespace fs = std::filesystem;
    // Searched in this order; the first folder that holds the file wins.
    const char* folders[] = {"/usr/lib/vst/lsp-plugins", "/usr/lib/lsp-plugins",
                             "/usr/lib/x86_64-linux-gnu/vst/lsp-plugins",
                             "/usr/local/lib/vst/lsp-plugins"};
    for (const char* folder : folders) {
        // With an error code, is_regular_file answers false for a folder it cannot read instead of
        // throwing, and the search goes on.
        std::error_code ignored;
        fs::path preferred = fs::path(folder) / "compressor-stereo.so";
        if (fs::is_regular_file(preferred, ignored)) return preferred.string();
    }
    return {};
}
#endif

TEST(ThirdPartyPlugin, LoadsProcessesAndCloses) {
#ifdef _WIN32
    GTEST_SKIP() << "the third-party plug-in is a Linux shared object";
#else
    std::string path = findThirdPartyPlugin();
    if (path.empty())
        GTEST_SKIP() << "lsp-plugins-vst is not installed (apt-get install lsp-plugins-vst); "
                        "no third-party VST 2.4 plug-in to load";

    PluginHost host;
    ASSERT_TRUE(host.load(path)) << host.error();
    AEffect* effect = host.effect();
    EXPECT_EQ(effect->magic, kEffectMagic);
    // Without outputs the final loop would have nothing to check and would pass.
    ASSERT_GT(effect->numOutputs, 0);
    ASSERT_NE(effect->flags & effFlagsCanReplacing, 0);

    host.open();
    host.setSampleRate(48000);
    host.setBlockSize(256);
    host.mainsChanged(true);

    auto name = host.getEffectName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    EXPECT_TRUE(host.getVendorString().has_value());
    // Index 0 is a valid parameter only if the effect has at least one.
    if (effect->numParams > 0) {
        EXPECT_FALSE(host.getParameterName(0).empty());
    }

    // The channel counts come from the record, so a binary named by the variable need not be
    // stereo.
    AudioBuffers buffers(effect->numInputs, effect->numOutputs, 256);
    for (int c = 0; c < effect->numInputs; ++c)
        for (VstInt32 i = 0; i < 256; ++i) buffers.input(c)[i] = 0.25f * std::sin(0.05f * (float)i);
    // NaN fails the isfinite check below, so an output sample that the plug-in never writes is
    // noticed.
    buffers.fillOutputs(NAN);
    // The same buffers go through four times; the check below sees the output of the last block.
    for (int block = 0; block < 4; ++block) ASSERT_TRUE(host.processReplacing(buffers, 256));
    for (int c = 0; c < effect->numOutputs; ++c)
        for (VstInt32 i = 0; i < 256; ++i)
            ASSERT_TRUE(std::isfinite(buffers.output(c)[i])) << "channel " << c << " sample " << i;

    host.mainsChanged(false);
    host.close();
    EXPECT_FALSE(host.isLoaded());
#endif
}

}  // namespace
