// The programs of every format this build makes, through the tool: each
// lists the same 100 names, and a program chosen by name in one format
// renders the same bits as that program by number in the VST 2.4 build.
// (Linux: the tree holds every format there; the Windows tree's CLAP is
// checked under wine through the host library.)
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/render/render_test_support.h"

namespace {

// Compares the other plug-in formats with the VST 2.4 build by running the tool once per build and
// matching its printed lists, rendered samples or whole files. otherFormats() supplies the builds
// to check, and the VST 2.4 run comes first in each test because its result is the reference. The
// first two tests skip when there is nothing to compare, and the demo test is compiled only where
// a CLAP build exists.
struct Build {
    const char* format;
    std::string path;
};

std::vector<Build> otherFormats() {
    std::vector<Build> builds;
#ifdef VORNAK_VST3_BUNDLE_PATH
    builds.push_back({"VST3", VORNAK_VST3_BUNDLE_PATH});
#endif
#ifdef VORNAK_CLAP_BINARY
    builds.push_back({"CLAP", VORNAK_CLAP_BINARY});
#endif
#ifdef VORNAK_LV2_BUNDLE_PATH
    builds.push_back({"LV2", VORNAK_LV2_BUNDLE_PATH});
#endif
    return builds;
}

// A final line break adds no empty entry, and empty text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

using ProgramLists = RenderToolTest;

TEST_F(ProgramLists, EveryFormatListsTheSameHundredNames) {
    const std::vector<Build> builds = otherFormats();
    if (builds.empty()) GTEST_SKIP() << "the tree builds no other format";
    const ToolResult reference = run({"--plugin", pluginBinaryPath(), "--list-programs"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::vector<std::string> names = lines(reference.out);
    ASSERT_EQ(names.size(), 100u);
    // Pins the row layout, and also ties number 3 to LP Moog, the pair on which the next test
    // relies.
    EXPECT_EQ(names[3], "  3  LP Moog");
    for (const Build& build : builds) {
        SCOPED_TRACE(build.format);
        const ToolResult result = run({"--plugin", build.path, "--list-programs"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Whole rows are compared, so numbers, order and spacing must agree as well as the names.
        EXPECT_EQ(lines(result.out), names);
    }
}

TEST_F(ProgramLists, AProgramByNameRendersAsTheVst2BuildsByNumber) {
    const std::vector<Build> builds = otherFormats();
    if (builds.empty()) GTEST_SKIP() << "the tree builds no other format";
    writeWav(path("in.wav"), testSignal(2, 30000));
    // The reference is chosen by number and the other builds by name, so a match shows that both
    // ways reach the same program.
    const ToolResult vst2 =
        run({path("in.wav"), path("vst2.wav"), "--plugin", pluginBinaryPath(), "--program", "3"});
    ASSERT_EQ(vst2.exitCode, 0) << vst2.err;
    const Audio expected = readAudio(path("vst2.wav"));
    for (const Build& build : builds) {
        SCOPED_TRACE(build.format);
        const std::string out = path(std::string(build.format) + ".wav");
        const ToolResult result =
            run({path("in.wav"), out, "--plugin", build.path, "--program", "LP Moog"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(sameBits(readAudio(out), expected));
    }
}

#ifdef VORNAK_CLAP_BINARY
TEST_F(ProgramLists, TheClapDemoRendersEveryProgramAsTheVst2Builds) {
    // Keeps each of the many renders to a twentieth of a second; both runs need the same length
    // for their files to match.
    const char* seconds = "0.05";
    const ToolResult vst2 =
        run({"--plugin", pluginBinaryPath(), "--demo", path("vst2"), "--demo-seconds", seconds});
    ASSERT_EQ(vst2.exitCode, 0) << vst2.err;
    const ToolResult clap =
        run({"--plugin", VORNAK_CLAP_BINARY, "--demo", path("clap"), "--demo-seconds", seconds});
    ASSERT_EQ(clap.exitCode, 0) << clap.err;
    EXPECT_NE(clap.out.find("100 programs rendered"), std::string::npos) << clap.out;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path("vst2"))) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        // Accepts either audio extension and passes over whatever else is in the folder.
        if (extension != ".flac" && extension != ".wav") continue;
        SCOPED_TRACE(name);
        // Compares the complete files, so headers and encoding must agree too, not just the
        // samples.
        EXPECT_EQ(readBytes(path("clap/" + name)), readBytes(entry.path().string()));
        ++compared;
    }
    // Also catches a folder without audio files, where the loop would compare nothing and pass.
    EXPECT_EQ(compared, 101);  // the input and the 100 programs
}
#endif

}  // namespace
