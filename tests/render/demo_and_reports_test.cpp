// The demo page and the reports about the plug-in, through the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/render/file_names.h"
#include "tests/render/render_test_support.h"

namespace {

// These tests run the render tool as a user would and judge it by its exit code, its printed text
// and the files it leaves. The Demo tests write a demo folder, read index.html as plain text and
// compare positions of substrings in it, so the order of the page matters as well as its content.
// The names they expect come from the tool's own --list-programs output, turned into file stems by
// numberedFileName and into page text by htmlEscaped. The Reports tests split what the tool prints
// into rows and compare fixed columns.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A newline at the end of the text adds no empty last row, so the size of the result is the number
// of printed rows: "a\r\nb\n" gives "a" and "b". Blank rows in between are kept.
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

// The demo's audio: FLAC where the build writes it, WAV otherwise.
#if VORNAK_RENDER_HAS_SNDFILE
const std::string kAudioExtension = ".flac";
#else
const std::string kAudioExtension = ".wav";
#endif

// Compares only the eight-byte PNG signature; the picture itself is not decoded. A file that
// cannot be opened reads as empty text and so counts as no PNG.
bool isPng(const std::string& path) {
    return readText(path).substr(0, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST_F(Demo, WritesEveryProgramItsPicturesAndTheIndex) {
    ToolResult result = run({"--demo", path("demo"), "--demo-seconds", "0.2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("100 programs rendered"), std::string::npos) << result.out;

    ToolResult list = run({"--list-programs"});
    std::vector<std::string> programs = lines(list.out);
    ASSERT_EQ(programs.size(), 100u);
    std::string index = readText(path("demo/index.html"));
    for (int number = 0; number < 100; ++number) {
        // A row has the number in three columns and then two spaces, as in "  3  LP Moog", so the
        // name starts at index 5.
        std::string name = programs[(size_t)number].substr(5);
        std::string stem = numberedFileName(number, 2, name);
        SCOPED_TRACE(stem);
        Audio audio = readAudio(path("demo/" + stem + kAudioExtension));
        EXPECT_EQ(audio.channels, 2);
        // 0.2 seconds at 44100 frames per second are 8820 frames.
        EXPECT_EQ(audio.frames(), 8820);
        EXPECT_TRUE(isPng(path("demo/" + stem + ".png")));
        EXPECT_TRUE(isPng(path("demo/" + stem + "-spectrogram.png")));
        EXPECT_NE(index.find("<audio controls preload=\"metadata\" src=\"" + stem +
                             kAudioExtension + "\">"),
                  std::string::npos);
        EXPECT_NE(index.find("src=\"" + stem + "-spectrogram.png\""), std::string::npos);
        // The heading holds the escaped name, not the file stem: for program 3 that is "LP Moog"
        // here and "03-LP_Moog" in the links above.
        EXPECT_NE(index.find("</span>" + htmlEscaped(name) + "</h3>"), std::string::npos);
    }
    EXPECT_EQ(numberedFileName(3, 2, programs[3].substr(5)), "03-LP_Moog");
    for (const std::string& file :
         {"input" + kAudioExtension, std::string("input.png"), std::string("input-spectrogram.png"),
          std::string("colour-scale.png")})
        EXPECT_TRUE(std::filesystem::exists(path("demo/" + file))) << file;

    // Program 3's settings as the editor shows them: FiltType 0.045 is menu
    // entry 4, Cutoff 0.693099 the display's 3225 Hz, Reso 0.7274 "0.73".
    for (const char* setting : {"<span class=\"name\">Filter</span>LP Moog<",
                                "<span class=\"name\">Cutoff</span>3225 Hz<",
                                "<span class=\"name\">Resonance</span>0.73<",
                                "<span class=\"name\">Distortion</span>off<",
                                "<span class=\"name\">Routing</span>distortion before the filter<",
                                "<span class=\"name\">Mix</span>100.0 % processed<",
                                "<span class=\"name\">Bypass</span>off<"}) {
        // The setting must lie between the ids of programs 3 and 4, because other programs may
        // show the same text. The closing quote in the search keeps "program-3" from matching
        // "program-30".
        size_t section = index.find("id=\"program-3\""), next = index.find("id=\"program-4\"");
        size_t at = index.find(setting, section);
        EXPECT_TRUE(at != std::string::npos && at < next) << setting;
    }
    // 0.045000 is how --list-params prints program 3's FiltType; the page must give the menu
    // entry's name instead.
    EXPECT_EQ(index.find("0.045000"), std::string::npos) << "no raw values";

    // Program 3's file is the demo signal through program 3 (up to the
    // plug-in's noise, whose generator runs on across the programs, and the
    // file's 16-bit steps).
    runOk({path("demo/input" + kAudioExtension), path("again.wav"), "--program", "3"});
    // One 16-bit step is 1/32768, about 0.00003, so the limit of 0.001 leaves room for some 30
    // steps of rounding and noise together.
    EXPECT_LT(largestDifference(readAudio(path("again.wav")),
                                readAudio(path("demo/03-LP_Moog" + kAudioExtension))),
              1e-3);
    // Per program its audio, spectrum and spectrogram; the input's three,
    // the colour scale and the index.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("demo")),
                            std::filesystem::directory_iterator()),
              305);
}

TEST_F(Demo, GroupsProgramsByTheirFirstWordUnderAContentsList) {
    ToolResult result = run({"--demo", path("demo"), "--demo-seconds", "0.1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string index = readText(path("demo/index.html"));
    // The end of the contents list splits the page: links to the groups are expected before it.
    size_t contentsEnd = index.find("</nav>");
    ASSERT_NE(contentsEnd, std::string::npos);
    // Each group: listed in the contents, its heading in the page, and its
    // first and last program after that heading and before the next one.
    struct Group {
        const char* word;
        int first, last;
        // The word of the group that follows on the page, or null for the last group.
        const char* next;
    };
    for (const Group& group : {Group{"LP", 0, 6, "HP"}, Group{"VOC", 40, 52, "REV"},
                               Group{"FX", 78, 94, "SYN"}, Group{"default", 99, 99, nullptr}}) {
        SCOPED_TRACE(group.word);
        std::string anchor = std::string("group-") + group.word;
        size_t link = index.find("href=\"#" + anchor + "\"");
        // A link that is not found gives npos, the largest size_t, so this comparison fails for a
        // missing link as well as for a misplaced one.
        EXPECT_LT(link, contentsEnd);
        size_t heading = index.find("<h2 id=\"" + anchor + "\"");
        ASSERT_NE(heading, std::string::npos);
        // The last group has no following heading, so the end of the page bounds it.
        size_t nextHeading =
            group.next ? index.find(std::string("<h2 id=\"group-") + group.next) : index.size();
        for (int number : {group.first, group.last}) {
            size_t section = index.find("id=\"program-" + std::to_string(number) + "\"");
            // For a missing section npos would pass this check; it is the upper bound below that
            // catches it.
            EXPECT_GT(section, heading) << number;
            EXPECT_LT(section, nextHeading) << number;
        }
    }
}

using Reports = RenderToolTest;

// The editor's size is asked for only where there is a display: Windows
// always has one; on Linux this runs without one, and ReportsOnDisplay
// (plugin_inspection_test.cpp) asks for the size on a private Xvfb.
TEST_F(Reports, InfoShowsWhatThePluginReports) {
#ifdef _WIN32
    const char* editor = "Editor:          778 x 167 pixels";
#else
    // A named object, so that it lives to the end of the test and run() below falls within its
    // lifetime.
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    const char* editor = "Editor:          yes, not inspected (no display)";
#endif
    ToolResult result = run({"--info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each text is searched for on its own, so the order of the rows and further rows between them
    // are left open.
    for (const char* text :
         {"Unique ID:       'VRNK' (0x56524E4B)", "Category:        1 (effect)",
          "Effect name:     \"Vornak\"", "Vendor version:  1000", "Inputs:          2",
          "Outputs:         2", "Parameters:      12", "Programs:        100", editor,
          "  receiveVstMidiEvent  yes", "  receiveVstTimeInfo   no"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
}

TEST_F(Reports, ParametersShowNamesLabelsAndCurrentDisplays) {
    // The report shows the state after both options: LP Moog has Cutoff 0.693099, which --set
    // replaces with 0.25, while FiltType and Reso keep the program's values.
    ToolResult result = run({"--list-params", "--program", "LP Moog", "--set", "Cutoff=0.25"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> rows = lines(result.out);
    ASSERT_EQ(rows.size(), 12u);
    // The first 36 characters are the number, name, label and raw value with their padding. The
    // display text after them is not compared.
    EXPECT_EQ(rows[0].substr(0, 36), "  0  FiltType   Type     0.045000   ");
    EXPECT_EQ(rows[1].substr(0, 36), "  1  Cutoff     Hz       0.250000   ");
    EXPECT_EQ(rows[2].substr(0, 36), "  2  Reso       Q        0.727400   ");
    EXPECT_EQ(rows[7].substr(0, 15), "  7  Bypass    ");
}

TEST_F(Reports, ProgramsAreListedByNumber) {
    ToolResult result = run({"--list-programs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> rows = lines(result.out);
    // The row count is asserted before rows[99] is read, which would lie outside a shorter list.
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], "  0  LP 30dB");
    EXPECT_EQ(rows[3], "  3  LP Moog");
    EXPECT_EQ(rows[99], " 99  default");
}

TEST_F(Reports, ReportsCombineInTheirOwnOrder) {
    ToolResult result = run({"--list-programs", "--info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The options are given with the programs first, yet the general information has to be printed
    // first.
    size_t info = result.out.find("Unique ID:"), programs = result.out.find("  3  LP Moog");
    ASSERT_NE(info, std::string::npos);
    // Without this check a missing program list would give npos and pass the comparison below.
    ASSERT_NE(programs, std::string::npos);
    EXPECT_LT(info, programs);
}

}  // namespace
