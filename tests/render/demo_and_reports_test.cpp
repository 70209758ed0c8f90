// The demo page and the reports about the plug-in, through the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/render/file_names.h"
#include "tests/render/render_test_support.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // Windows text output
        result.push_back(line);
    }
    return result;
}

using Demo = RenderToolTest;

TEST_F(Demo, WritesEveryProgramItsSpectrumAndTheIndex) {
    ToolResult result = run({"--demo", path("demo"), "--demo-seconds", "0.2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("100 programs rendered"), std::string::npos) << result.out;

    ToolResult list = run({"--list-programs"});
    std::vector<std::string> programs = lines(list.out);
    ASSERT_EQ(programs.size(), 100u);
    std::string index = readText(path("demo/index.html"));
    for (int number = 0; number < 100; ++number) {
        std::string name = programs[(size_t)number].substr(5);
        std::string stem = numberedFileName(number, 2, name);
        SCOPED_TRACE(stem);
        Audio audio = readAudio(path("demo/" + stem + ".wav"));
        EXPECT_EQ(audio.channels, 2);
        EXPECT_EQ(audio.frames(), 8820);
        std::string png = readText(path("demo/" + stem + ".png"));
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_NE(index.find("src=\"" + stem + ".wav\""), std::string::npos);
        EXPECT_NE(index.find("<td>" + htmlEscaped(name) + "</td>"), std::string::npos);
    }
    EXPECT_EQ(numberedFileName(3, 2, programs[3].substr(5)), "03-LP_Moog");
    EXPECT_TRUE(std::filesystem::exists(path("demo/input.wav")));
    EXPECT_NE(index.find("FiltType 0.045000 Type"), std::string::npos) << "program 3's display";

    // Program 3's file is the demo signal through program 3 (up to the
    // plug-in's noise, whose generator runs on across the programs).
    runOk({path("demo/input.wav"), path("again.wav"), "--program", "3"});
    EXPECT_LT(
        largestDifference(readAudio(path("again.wav")), readAudio(path("demo/03-LP_Moog.wav"))),
        1e-3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("demo")),
                            std::filesystem::directory_iterator()),
              203);
}

using Reports = RenderToolTest;

// The editor's size is asked for only where there is a display: Windows
// always has one; on Linux this runs without one, and ReportsOnDisplay
// (plugin_inspection_test.cpp) asks for the size on a private Xvfb.
TEST_F(Reports, InfoShowsWhatThePluginReports) {
#ifdef _WIN32
    const char* editor = "Editor:          778 x 167 pixels";
#else
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    const char* editor = "Editor:          yes, not inspected (no display)";
#endif
    ToolResult result = run({"--info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* text :
         {"Unique ID:       'VRNK' (0x56524E4B)", "Category:        1 (effect)",
          "Effect name:     \"Vornak\"", "Vendor version:  1000", "Inputs:          2",
          "Outputs:         2", "Parameters:      12", "Programs:        100", editor,
          "  receiveVstMidiEvent  yes", "  receiveVstTimeInfo   no"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
}

TEST_F(Reports, ParametersShowNamesLabelsAndCurrentDisplays) {
    ToolResult result = run({"--list-params", "--program", "LP Moog", "--set", "Cutoff=0.25"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> rows = lines(result.out);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].substr(0, 36), "  0  FiltType   Type     0.045000   ");
    EXPECT_EQ(rows[1].substr(0, 36), "  1  Cutoff     Hz       0.250000   ");
    EXPECT_EQ(rows[2].substr(0, 36), "  2  Reso       Q        0.727400   ");
    EXPECT_EQ(rows[7].substr(0, 15), "  7  Bypass    ");
}

TEST_F(Reports, ProgramsAreListedByNumber) {
    ToolResult result = run({"--list-programs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> rows = lines(result.out);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], "  0  LP 30dB");
    EXPECT_EQ(rows[3], "  3  LP Moog");
    EXPECT_EQ(rows[99], " 99  default");
}

TEST_F(Reports, ReportsCombineInTheirOwnOrder) {
    ToolResult result = run({"--list-programs", "--info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    size_t info = result.out.find("Unique ID:"), programs = result.out.find("  3  LP Moog");
    ASSERT_NE(info, std::string::npos);
    ASSERT_NE(programs, std::string::npos);
    EXPECT_LT(info, programs);
}

}  // namespace
