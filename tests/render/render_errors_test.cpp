// What the render tool says, and the exit code it gives, when something on
// its command line is wrong: 2 for the command line itself, 1 for a file,
// plug-in, parameter or program it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/render_test_support.h"

namespace {

// One row of a table. The message is searched for as a substring of the tool's error output, so a
// row gives just the part that stays the same between runs: "text.txt' is not a" leaves out the
// scratch folder in front of the name, which changes from run to run.
struct ErrorCase {
    const char* what;
    std::vector<std::string> arguments;  // "@name" is a file in the scratch folder
    int exitCode;
    const char* message;
};

// Each test gets its own scratch folder holding the same small set of good and damaged files, so
// no test depends on what another one left behind. The rows of a table share that folder, though,
// and check() clears away the output between them.
class RenderErrors : public RenderToolTest {
protected:
    // The base class goes first because path() builds on the folder it creates.
    void SetUp() override {
        RenderToolTest::SetUp();
        // NoClobberLeavesAnExistingOutputAlone counts on these 1000 frames to tell a real render
        // from the bytes it put there before.
        writeWav(path("in.wav"), testSignal(2, 1000));
        writeBytes(path("text.txt"), {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '\n'});
        // The track body is 8 bytes, 4 of the controller event and 4 of the end-of-track event
        // that midiTrack() appends. Cutting 3 leaves 5 of them, while the chunk's length field
        // still says 8.
        std::vector<uint8_t> midi = midiFile(0, 96, {midiTrack({0x00, 0xB0, 91, 127})});
        midi.resize(midi.size() - 3);  // cut inside the end-of-track event
        writeBytes(path("short.mid"), midi);
        // Just the sample rate, and the byte rate computed from it, are zero here. The 8 declared
        // bytes are really there and make two stereo 16-bit frames, so the rate is what the reader
        // has to object to.
        writeBytes(path("rate0.wav"), pcm16WavBytes(2, 0, 8, std::vector<uint8_t>(8, 0)));
    }

    // Tells a file by an '@' at position 0; rfind with a start of 0 looks nowhere else. So
    // "@in.wav" becomes a full path, a ready path such as noEntryFixturePath() passes through as
    // it is, and "@" alone becomes the scratch folder itself, which the "input is a folder" case
    // uses. A name after '=' in the same argument is not expanded.
    std::vector<std::string> expand(const std::vector<std::string>& arguments) const {
        std::vector<std::string> expanded;
        for (const std::string& argument : arguments)
            expanded.push_back(argument.rfind('@', 0) == 0 ? path(argument.substr(1)) : argument);
        return expanded;
    }

    // Runs one row and compares exit code, message and side effects. The checks are EXPECTs, so a
    // failing row does not stop the rows after it, and the trace names the row at fault. A failed
    // run must leave no out.wav and print nothing on standard output.
    void check(const ErrorCase& c) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // A file left by an earlier row would look like output of this one. The error code keeps
        // the call from throwing, and having nothing to remove is the usual case.
        std::filesystem::remove(path("out.wav"), ignored);
        ToolResult result = run(expand(c.arguments));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        if (c.exitCode != 0) {
            EXPECT_FALSE(std::filesystem::exists(path("out.wav"))) << "no output is left behind";
            EXPECT_TRUE(result.out.empty()) << result.out;
        }
    }
};

// Several rows name files that SetUp() does not write, such as x.mid and p.fxp. They still expect
// exit code 2 and a message about the options, so the command line has to be judged before the
// files it names are opened; otherwise the missing file would give 1.
TEST_F(RenderErrors, UsageErrorsExitWith2) {
    // The block sizes sit just outside the accepted range: the end-to-end test renders with 1 and
    // 65536, and here 0 and 65537 are refused. The rows also cover both spellings, a value as the
    // next argument and a value after '='.
    const ErrorCase cases[] = {
        {"nothing", {}, 2, "no input and output file given"},
        {"no output", {"@in.wav"}, 2, "no output file given"},
        {"three files",
         {"@in.wav", "@out.wav", "extra"},
         2,
         "too many arguments (from 'extra' on)"},
        {"unknown option",
         {"@in.wav", "@out.wav", "--frobnicate"},
         2,
         "unknown option '--frobnicate'"},
        {"missing value", {"@in.wav", "@out.wav", "--program"}, 2, "--program needs a value"},
        {"block 0", {"@in.wav", "@out.wav", "--block", "0"}, 2, "--block wants a whole number"},
        {"block too large", {"@in.wav", "@out.wav", "--block=65537"}, 2, "--block wants"},
        {"block not a number", {"@in.wav", "@out.wav", "--block", "12x"}, 2, "--block wants"},
        {"rate too low", {"@in.wav", "@out.wav", "--rate", "10"}, 2, "--rate wants"},
        {"set without value",
         {"@in.wav", "@out.wav", "--set", "Cutoff"},
         2,
         "--set wants NAME=VALUE"},
        {"set with an empty value",
         {"@in.wav", "@out.wav", "--set", "Cutoff="},
         2,
         "--set wants NAME=VALUE"},
        {"set without name", {"@in.wav", "@out.wav", "--set", "=0.5"}, 2, "--set wants NAME=VALUE"},
        {"negative tail", {"@in.wav", "@out.wav", "--tail", "-1"}, 2, "--tail wants"},
        {"flag with value", {"--info=yes"}, 2, "--info takes no value"},
        {"demo and a file", {"--demo", "@demo", "@in.wav"}, 2, "unexpected argument"},
        {"demo and a program",
         {"--demo", "@demo", "--program", "3"},
         2,
         "--program cannot be combined"},
        {"demo and info", {"--demo", "@demo", "--info"}, 2, "--demo cannot be combined"},
        {"demo and a preset",
         {"--demo", "@demo", "--preset", "@p.fxp"},
         2,
         "--preset cannot be combined"},
        {"midi without a file",
         {"--info", "--midi", "@x.mid"},
         2,
         "--midi belongs to rendering a file"},
        {"demo seconds alone",
         {"@in.wav", "@out.wav", "--demo-seconds", "1"},
         2,
         "--demo-seconds belongs to --demo"},
        {"format for a report", {"--info", "--format", "wav"}, 2, "--format belongs to rendering"},
        {"no-clobber for a report", {"--info", "--no-clobber"}, 2, "--no-clobber belongs to"},
        {"allow-short with a value",
         {"@in.wav", "@out.wav", "--allow-short=1"},
         2,
         "--allow-short takes no value"},
    };
    for (const ErrorCase& c : cases) check(c);
    // A row holds a single message, so the hint that follows a usage error is checked in a run of
    // its own.
    ToolResult result = run({"--frobnicate"});
    EXPECT_NE(result.err.find("Try 'vornak-render --help'."), std::string::npos);
}

// These command lines are well formed and fail on what they name. Near misses such as 'Cutof' and
// 'LP Mog' must be refused, not matched to the closest name, and 100 is the first number past
// programs 0 to 99. The filter_type row expects the message to use the plug-in's own spelling,
// FiltType, whatever spelling was typed.
TEST_F(RenderErrors, BadInputExitsWith1) {
    const ErrorCase cases[] = {
        {"missing input", {"@missing.wav", "@out.wav"}, 1, "cannot open '"},
        {"input not audio", {"@text.txt", "@out.wav"}, 1, "text.txt' is not a"},
        {"input is a folder", {"@", "@out.wav"}, 1, "is a directory, not an audio file"},
        {"sample rate 0", {"@rate0.wav", "@out.wav"}, 1, "header gives a sample rate of 0"},
        {"output is the input", {"@in.wav", "@in.wav"}, 1, "is the input file"},
        {"output folder missing", {"@in.wav", "@nowhere/out.wav"}, 1, "cannot create '"},
        {"unknown parameter",
         {"@in.wav", "@out.wav", "--set", "Cutof=0.5"},
         1,
         "the plug-in has no parameter named 'Cutof'"},
        {"ambiguous parameter",
         {"@in.wav", "@out.wav", "--set", "-=0.5"},
         1,
         "the plug-in has 4 parameters named '-' (numbers 8 9 10 11)"},
        {"set with a text no reading names",
         {"@in.wav", "@out.wav", "--set", "Cutoff=high"},
         1,
         "'high' is no value of 'Cutoff'"},
        {"set a type to an unknown name",
         {"@in.wav", "@out.wav", "--set", "filter_type=LP Mog"},
         1,
         "'LP Mog' is no value of 'FiltType'"},
        {"unknown program",
         {"@in.wav", "@out.wav", "--program", "LP Mog"},
         1,
         "the plug-in has no program named 'LP Mog'"},
        {"program out of range",
         {"@in.wav", "@out.wav", "--program", "100"},
         1,
         "the plug-in has no program 100 (its programs are 0 to 99)"},
        {"plug-in is a text file",
         {"@in.wav", "@out.wav", "--plugin", "@text.txt"},
         1,
         "cannot load '"},
        {"plug-in missing", {"--info", "--plugin", "@missing.so"}, 1, "cannot load '"},
        {"plug-in without entry",
         {"@in.wav", "@out.wav", "--plugin", noEntryFixturePath()},
         1,
         "exports neither VSTPluginMain nor main: not a VST 2.4 plug-in"},
        {"midi missing", {"@in.wav", "@out.wav", "--midi", "@missing.mid"}, 1, "cannot open '"},
        {"midi not midi",
         {"@in.wav", "@out.wav", "--midi", "@text.txt"},
         1,
         "is not a MIDI file that can be played: it does not begin with a MIDI file header"},
        {"midi cut short",
         {"@in.wav", "@out.wav", "--midi", "@short.mid"},
         1,
         "is not a MIDI file that can be played: chunk MTrk"},
        {"program for a report",
         {"--list-params", "--program", "nope"},
         1,
         "no program named 'nope'"},
    };
    for (const ErrorCase& c : cases) check(c);
}

// Three runs in a fixed order: a refusal that must not touch the file, the same command without
// the option, which replaces it, and the option with a name that is still free. The second run
// needs the file the first one left alone.
TEST_F(RenderErrors, NoClobberLeavesAnExistingOutputAlone) {
    // These four bytes are no audio file, so even a partial rewrite by the refused run shows up in
    // the byte comparison below.
    const std::vector<uint8_t> previous = {'k', 'e', 'e', 'p'};
    writeBytes(path("out.wav"), previous);
    ToolResult refused = run({path("in.wav"), path("out.wav"), "--no-clobber"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("out.wav' exists; --no-clobber leaves it as it is"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(readBytes(path("out.wav")), previous);
    // Without it the file is replaced; with it a new name is written.
    runOk({path("in.wav"), path("out.wav")});
    // The length of in.wav proves that the old bytes are gone and that no tail is added unless
    // asked for.
    EXPECT_EQ(readAudio(path("out.wav")).frames(), 1000);
    runOk({path("in.wav"), path("new.wav"), "--no-clobber"});
    EXPECT_EQ(readAudio(path("new.wav")).frames(), 1000);
}

TEST_F(RenderErrors, VersionIsTheProjectVersion) {
    ToolResult result = run({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    std::string out = result.out;
    // The newline has to go first: with a "\r\n" ending the carriage return becomes the last
    // character once the newline is removed. At most one of each is dropped, so a further blank
    // line would still fail the comparison.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    if (!out.empty() && out.back() == '\r') out.pop_back();
    EXPECT_EQ(out, std::string("vornak-render ") + VORNAK_PROJECT_VERSION);
}

TEST_F(RenderErrors, HelpDescribesTheCommandAndExitsWith0) {
    ToolResult result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // Looks for fragments instead of comparing the whole text, so the help can be reworded or laid
    // out anew as long as these options, file types and example values are still mentioned.
    for (const char* text : {"Usage:",
                             "--program N|NAME",
                             "--set NAME=VALUE",
                             "--midi FILE.mid",
                             "--demo DIR",
                             "24-bit FLAC",
                             "Exit status",
                             "Default plug-in: ",
                             "--format wav|aiff|flac",
                             "--bits 16|24|32|float",
                             "--allow-short",
                             "--no-clobber",
                             "--version",
                             "--preset FILE",
                             ".fxp",
                             ".fxb",
                             ".vst3",
                             ".clap",
                             ".lv2",
                             "\"filter_type\"",
                             "\"1000 Hz\""})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_EQ(result.out.find("through a VST 2.4 plug-in"), std::string::npos);
#ifdef VORNAK_RENDER_HAS_SNDFILE
    // The help names the file library the tool was built with. This test picks its expectation
    // from the same macro, so the test and the tool must be built with the same setting.
    EXPECT_NE(result.out.find("libsndfile"), std::string::npos);
#else
    EXPECT_NE(result.out.find("built-in WAV codec"), std::string::npos);
#endif
}

}  // namespace
