// Reports about a plug-in that crashes while it is inspected, and the
// editor question asked only where there is a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/render/render_test_support.h"

namespace {

using Inspection = RenderToolTest;

TEST_F(Inspection, APluginThatCrashesGivesAnErrorNotACrash) {
    struct Case {
        const char* report;
        bool crashesHere;  // the editor is asked about only with a display
    };
    const Case cases[] = {
#ifdef _WIN32
        {"--info", true},
#else
        {"--info", false},
#endif
        {"--list-params", true},
    };
#ifndef _WIN32
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    // In the address-sanitizer tree the tool's child would report the
    // plug-in's crash itself and exit instead of dying of the signal that the
    // tool reports; a plain build knows no such option.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    const std::string realSignals =
        std::string(asanOptions ? asanOptions : "") + (asanOptions ? ":" : "") + "handle_segv=0";
    ScopedEnvironment signalsReachTheTool("ASAN_OPTIONS", realSignals.c_str());
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ToolResult result = run({c.report, "--plugin", crashFixturePath()});
        if (!c.crashesHere) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_NE(result.out.find("Effect name:     \"Crasher\""), std::string::npos)
                << result.out;
            EXPECT_NE(result.out.find("Editor:          yes, not inspected (no display)"),
                      std::string::npos)
                << result.out;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << result.err;
#ifdef _WIN32
        const char* expected =
            "error: the plug-in crashed while being inspected (exception 0xC0000005: access "
            "violation)";
#else
        const char* expected = "error: the plug-in crashed while being inspected (signal 11";
#endif
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    }
}

#ifndef _WIN32
TEST_F(Inspection, ADisplayThatDoesNotAnswerIsNoDisplay) {
    ScopedEnvironment unreachable("DISPLAY", ":4242");
    ToolResult result = run({"--info", "--plugin", crashFixturePath()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("not inspected (no display)"), std::string::npos) << result.out;
}
#endif

TEST_F(Inspection, RenderingThroughSuchAPluginStillWorks) {
    Audio input = testSignal(2, 2000);
    writeWav(path("in.wav"), input);
    runOk({path("in.wav"), path("out.wav"), "--plugin", crashFixturePath()});
    EXPECT_TRUE(sameBits(readAudio(path("out.wav")), input));
}

// Run by the vornak_render_reports_on_display test on a private Xvfb.
using ReportsOnDisplay = RenderToolTest;

TEST_F(ReportsOnDisplay, EditorSizeIsAskedWhereThereIsADisplay) {
#ifndef _WIN32
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (vornak_render_reports_on_display)";
#endif
    ToolResult result = run({"--info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Editor:          778 x 167 pixels"), std::string::npos)
        << result.out;
}

}  // namespace
