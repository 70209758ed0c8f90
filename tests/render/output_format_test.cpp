// The output's format: its extension chooses the container, --format and
// --bits choose explicitly, combinations a container (or this build)
// cannot hold are refused, and samples beyond full scale are reported.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/render_test_support.h"

namespace {

// Runs the render tool on a WAV file the fixture writes, then checks either the file that comes
// out or the exit code and error text. The settings here, Mix=0 among them, make the tool pass its
// input through, so tests that render can compare the output with the input directly. Each test
// walks a table of cases and adds the row's options to the common arguments.
// VORNAK_RENDER_HAS_SNDFILE decides which rows of the first two tables apply.
const std::vector<std::string> kUnchanged = {"--set", "FiltType=0.005", "--set", "Mix=0"};

// Taking a by value leaves the caller's list intact, so calls can nest and kUnchanged can be
// reused. b goes behind a, which keeps each option next to its value.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class OutputFormats : public RenderToolTest {
protected:
    void SetUp() override {
        RenderToolTest::SetUp();
        input = testSignal(2, 3000, 48000, 8);
        writeWav(path("in.wav"), input);
    }
    Audio input;
};

TEST_F(OutputFormats, ExtensionFormatAndBitsChooseWhatIsWritten) {
    struct Case {
        const char* output;
        std::vector<std::string> options;
        AudioContainer container;
        const char* encoding;
        double step;  // the format's quantisation step (0: float, exact)
        bool everyBuild;
    };
    // A row's step is one unit of the last bit: 16-bit samples have 2 to the 15th steps between 0
    // and 1, hence 1/32768. The final row pairs a .wav name with --format flac and expects FLAC,
    // so the option must win over the extension.
    const Case cases[] = {
        {"out.wav", {}, AudioContainer::Wav, "32-bit float", 0, true},
        {"OUT.WAV", {"--bits", "16"}, AudioContainer::Wav, "16-bit PCM", 1.0 / 32768, true},
        {"out.wav", {"--bits", "24"}, AudioContainer::Wav, "24-bit PCM", 1.0 / 8388608, true},
        {"out.wav", {"--bits", "32"}, AudioContainer::Wav, "32-bit PCM", 1.0 / 2147483648.0, true},
        {"no-extension", {"--format", "wav"}, AudioContainer::Wav, "32-bit float", 0, true},
        {"out.aif", {}, AudioContainer::Aiff, "32-bit float", 0, false},
        {"out.aiff", {"--bits", "24"}, AudioContainer::Aiff, "24-bit PCM", 1.0 / 8388608, false},
        {"out.flac", {}, AudioContainer::Flac, "24-bit PCM", 1.0 / 8388608, false},
        {"out.flac", {"--bits", "16"}, AudioContainer::Flac, "16-bit PCM", 1.0 / 32768, false},
        {"out.wav", {"--format", "flac"}, AudioContainer::Flac, "24-bit PCM", 1.0 / 8388608, false},
    };
    for (const Case& c : cases) {
#ifndef VORNAK_RENDER_HAS_SNDFILE
        if (!c.everyBuild) continue;
#endif
        // options[1] is the value of the row's first option, so a row must hold either no options
        // or at least two strings.
        SCOPED_TRACE(std::string(c.output) + " " + (c.options.empty() ? "" : c.options[1]));
        runOk(joined(joined({path("in.wav"), path(c.output)}, c.options), kUnchanged));
        Audio output = readAudio(path(c.output));
        EXPECT_EQ(output.container, c.container);
        EXPECT_EQ(output.encoding, c.encoding);
        EXPECT_EQ(output.sampleRate, 48000);
        if (c.step == 0)
            EXPECT_TRUE(sameBits(output, input));
        else
            EXPECT_LE(largestDifference(output, input), c.step);
    }
}

TEST_F(OutputFormats, WhatCannotBeWrittenIsRefusedUpFront) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
        bool everyBuild;
    };
    const Case cases[] = {
        {{"@out.mp3"}, "cannot tell which format to write", true},
        {{"@out"}, "cannot tell which format to write", true},
        {{"@out.wav", "--format", "ogg"}, "--format wants wav, aiff or flac, not 'ogg'", true},
        {{"@out.wav", "--bits", "8"}, "--bits wants 16, 24, 32 or float, not '8'", true},
#ifdef VORNAK_RENDER_HAS_SNDFILE
        {{"@out.flac", "--bits", "float"},
         "FLAC holds 16- or 24-bit samples, not 32-bit float",
         false},
        {{"@out.flac", "--bits", "32"}, "FLAC holds 16- or 24-bit samples, not 32-bit", false},
#else
        {{"@out.flac"}, "cannot write 24-bit FLAC: this build writes WAV files only", false},
        {{"@out.aiff"}, "this build writes WAV files only, not AIFF", false},
        {{"@out.wav", "--format", "aiff"}, "this build writes WAV files only", false},
#endif
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {path("in.wav")};
        // A leading '@' marks an output path: "@out.mp3" becomes path("out.mp3"), while "--bits"
        // passes through as it is. rfind with position 0 can match at the start only.
        for (const std::string& option : c.options)
            arguments.push_back(option.rfind('@', 0) == 0 ? path(option.substr(1)) : option);
        SCOPED_TRACE(c.message);
        ToolResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(OutputFormats, PeaksAboveFullScaleAreReported) {
    Audio loud = input;
    // Even i gives +2.0 and odd i gives -2.0, at indexes 0, 50 and so on up to 1950. The peak is
    // 20*log10(2) = 6.02 dB, and these 40 samples are the clip count the notes must state, which
    // needs the rest of the signal to lie within full scale.
    for (size_t i = 0; i < 40; ++i) loud.samples[i * 50] = i % 2 ? -2.0f : 2.0f;  // +6.0 dBFS
    writeWav(path("loud.wav"), loud);
    struct Case {
        const char* output;
        std::vector<std::string> options;
        const char* note;
    };
    const Case cases[] = {
        {"float.wav", {}, "note: output peaks at +6.0 dBFS; the 32-bit float WAV file keeps"},
        {"fixed.wav",
         {"--bits", "24"},
         "note: output peaks at +6.0 dBFS; 40 samples clipped in "
         "the 24-bit file"},
        {"fixed16.wav", {"--bits", "16"}, "40 samples clipped in the 16-bit file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ToolResult result =
            run(joined(joined({path("loud.wav"), path(c.output)}, c.options), kUnchanged));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(c.note), std::string::npos) << result.err;
    }
    // The float file keeps them; the fixed one holds full scale.
    EXPECT_EQ(readAudio(path("float.wav")).samples[0], 2.0f);
    // Index 50 was -2.0. The negative side allows an exact comparison, since 24-bit samples reach
    // -8388608/8388608 = -1.0 but stop one step short of +1.0.
    EXPECT_EQ(readAudio(path("fixed.wav")).samples[50], -1.0f);
    // Within full scale nothing is said.
    ToolResult quiet = run(joined({path("in.wav"), path("quiet.wav"), "--bits", "16"}, kUnchanged));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("peaks"), std::string::npos) << quiet.err;
}

}  // namespace
