// Presets and settings named the same way in every format, through the
// tool: a preset file (a program, or one of a bank) renders as its values
// set by hand, one --set line of any format's names and of texts renders
// the same samples through every build, and --list-params shows what was
// set.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "tests/render/render_test_support.h"

namespace {

// Builds preset files in memory, renders one input through each plug-in build the tree provides
// and compares the results bit for bit. The VST 2.4 build gives the reference sound. Each entry of
// kPrograms holds the same settings twice, as values that programImage() and bankImage() turn into
// files and as --set options, and both routes must give the same samples. The fixture writes
// in.wav before each test, and render() turns a build and its options into samples. The last test
// damages or mismatches files and expects a particular message for each.
struct Build {
    const char* format;
    std::string path;
};

// The VST 2.4 build is present in any tree and stays at index 0, where the tests take their
// reference from. The others join only if their path macro is defined.
std::vector<Build> everyFormat() {
    std::vector<Build> builds = {{"VST 2.4", pluginBinaryPath()}};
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

// --- Preset files byte by byte, in the VST preset-file layout.
void put32(std::vector<uint8_t>& bytes, uint32_t value) {
    // Most significant byte first: 96 is stored as 00 00 00 60 in hex. The shift is signed so that
    // the loop can end at -8.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((uint8_t)(value >> shift));
}
// Copies exactly four characters without a terminator, so the text must not be shorter than that.
void putText(std::vector<uint8_t>& bytes, const char* four) {
    bytes.insert(bytes.end(), four, four + 4);
}
// The float's bits go through put32, which fixes the byte order in the file whatever the host's
// is: 0.5f becomes 3F 00 00 00.
void putFloat(std::vector<uint8_t>& bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(bytes, bits);
}

// Seven four-byte fields and a 28-byte name put the first value at byte 56, so a program of 12
// values takes 104 bytes. The id and kind arguments let the error test make a file for another
// plug-in or of another kind; the body stays a list of floats either way.
std::vector<uint8_t> programImage(const std::string& name, const std::vector<float>& values,
                                  const char* id = "VRNK", const char* kind = "FxCk") {
    std::vector<uint8_t> bytes;
    putText(bytes, "CcnK");
    // The size leaves out the first two fields, the tag and the size itself: for 12 values, 104 -
    // 8 = 96 = 48 + 4 * 12.
    put32(bytes, (uint32_t)(48 + 4 * values.size()));
    putText(bytes, kind);
    put32(bytes, 1);
    putText(bytes, id);
    put32(bytes, 1);
    put32(bytes, (uint32_t)values.size());
    std::vector<uint8_t> field(28, 0);
    // At most 27 characters are copied, so a longer name is cut and the field still ends in a
    // zero.
    std::memcpy(field.data(), name.data(), std::min<size_t>(name.size(), 27));
    bytes.insert(bytes.end(), field.begin(), field.end());
    for (float value : values) putFloat(bytes, value);
    return bytes;
}

std::vector<uint8_t> bankImage(const std::vector<std::vector<uint8_t>>& programs) {
    std::vector<uint8_t> bytes;
    putText(bytes, "CcnK");
    put32(bytes, 0);
    putText(bytes, "FxBk");
    put32(bytes, 1);
    putText(bytes, "VRNK");
    put32(bytes, 1);
    put32(bytes, (uint32_t)programs.size());
    // With the seven fields before it, this zero block puts the first program at byte 156.
    // Programs follow whole, each with its own header, so a second one of 12 values starts at byte
    // 260.
    bytes.resize(bytes.size() + 128, 0);
    for (const auto& program : programs) bytes.insert(bytes.end(), program.begin(), program.end());
    return bytes;
}

// Two programs of the VST 2.4 face's values, type values inside an entry
// rather than at its middle, a switch at neither 0 nor 1, and the --set
// line that sets them by hand in the VST 2.4 build.
struct HandProgram {
    const char* name;
    std::vector<float> values;
    // Must follow the values by position: FiltType, Cutoff, Reso, DistType, Drive, DistRout, Mix,
    // Bypass. Values left out here, such as the last four zeros, have to sound the same as the
    // plug-in's starting state, or the two renders differ.
    std::vector<std::string> byHand;
};

const HandProgram kPrograms[] = {
    {"Warm",
     {0.2f, 0.3f, 0.6f, 0.031f, 0.4f, 0.7f, 0.8f, 0.0f, 0, 0, 0, 0},
     {"--set", "FiltType=0.2", "--set", "Cutoff=0.3", "--set", "Reso=0.6", "--set",
      "DistType=0.031", "--set", "Drive=0.4", "--set", "DistRout=0.7", "--set", "Mix=0.8"}},
    {"Bright",
     {0.085f, 0.75f, 0.2f, 0.055f, 0.9f, 0.2f, 0.5f, 0.3f, 0, 0, 0, 0},
     {"--set", "FiltType=0.085", "--set", "Cutoff=0.75", "--set", "Reso=0.2", "--set",
      "DistType=0.055", "--set", "Drive=0.9", "--set", "DistRout=0.2", "--set", "Mix=0.5", "--set",
      "Bypass=0.3"}},
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PresetsAndSettings : public RenderToolTest {
protected:
    void SetUp() override {
        RenderToolTest::SetUp();
        writeWav(path("in.wav"), testSignal(2, 20000));
    }
    // The samples are read into memory before returning, so a later call may reuse the name and
    // overwrite the file.
    Audio render(const std::string& name, const Build& build,
                 const std::vector<std::string>& options) {
        const std::string out = path(name + ".wav");
        const ToolResult result =
            run(joined({path("in.wav"), out, "--plugin", build.path}, options));
        // An ASSERT would not compile here, because GoogleTest's fatal checks need a function that
        // returns void.
        EXPECT_EQ(result.exitCode, 0) << build.format << ": " << result.err;
        return readAudio(out);
    }
};

TEST_F(PresetsAndSettings, PresetFilesRenderAsTheirValuesSetByHandInEveryFormat) {
    writeBytes(path("warm.fxp"), programImage(kPrograms[0].name, kPrograms[0].values));
    writeBytes(path("bank.fxb"), bankImage({programImage(kPrograms[0].name, kPrograms[0].values),
                                            programImage(kPrograms[1].name, kPrograms[1].values)}));
    const Build vst2 = everyFormat()[0];
    const Audio warm = render("warm-by-hand", vst2, kPrograms[0].byHand);
    const Audio bright = render("bright-by-hand", vst2, kPrograms[1].byHand);
    // If both programs sounded alike, the bank cases below could not tell which one was loaded.
    ASSERT_FALSE(sameBits(warm, bright));
    struct Case {
        std::vector<std::string> options;
        const Audio& expected;
    };
    // A bank without --program gives its first program. Numbers count from 0, so "1" is Bright,
    // and the lower-case "bright" requires names to match in any case.
    const Case cases[] = {
        {{"--preset", path("warm.fxp")}, warm},
        {{"--preset", path("bank.fxb")}, warm},
        {{"--preset", path("bank.fxb"), "--program", "1"}, bright},
        {{"--preset", path("bank.fxb"), "--program", "bright"}, bright},
    };
    for (const Build& build : everyFormat())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(build.format) + " " + c.options.back());
            EXPECT_TRUE(sameBits(render("preset", build, c.options), c.expected));
        }
}

TEST_F(PresetsAndSettings, OneSetLineOfNamesAndTextsSoundsTheSameInEveryFormat) {
    // Short, long, LV2 and symbol names in any case; texts and numbers.
    const std::vector<std::string> line = {"--set", "filter_type=LP Moog",
                                           "--set", "CUTOFF=1000 Hz",
                                           "--set", "Resonance=0.7",
                                           "--set", "Distortion Type=Tube amp",
                                           "--set", "drive=50 %",
                                           "--set", "distortion after filter=on",
                                           "--set", "Mix=75%",
                                           "--set", "bypass=off"};
    const std::vector<Build> builds = everyFormat();
    const Audio reference = render("vst2", builds[0], line);
    // The texts mean what the VST 2.4 build's own numbers do.
    EXPECT_TRUE(sameBits(
        reference, render("numbers", builds[0],
                          {"--set", "FiltType=0.045", "--set", "DistType=0.025", "--set",
                           "Cutoff=1000 Hz", "--set", "Reso=0.7", "--set", "Drive=0.5", "--set",
                           "DistRout=1", "--set", "Mix=0.75", "--set", "Bypass=0"})));
    // Guards the other comparisons: if the tool ignored all settings, those renders would still
    // equal one another.
    EXPECT_FALSE(sameBits(reference, render("default", builds[0], {})));
    for (size_t i = 1; i < builds.size(); ++i) {
        SCOPED_TRACE(builds[i].format);
        EXPECT_TRUE(sameBits(render(builds[i].format, builds[i], line), reference));
    }
}

TEST_F(PresetsAndSettings, ParameterListShowsWhatWasSetInAlignedColumns) {
    writeBytes(path("warm.fxp"), programImage(kPrograms[0].name, kPrograms[0].values));
    for (const Build& build : everyFormat()) {
        SCOPED_TRACE(build.format);
        // The file sets Reso to 0.6 and --set changes it to 0.25, so the list must show the later
        // setting, while Cutoff keeps the file's 0.3.
        const ToolResult result = run({"--plugin", build.path, "--list-params", "--preset",
                                       path("warm.fxp"), "--set", "resonance=0.25"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::istringstream rows(result.out);
        size_t column = std::string::npos;
        bool sawReso = false, sawCutoff = false;
        for (std::string row; std::getline(rows, row);) {
            if (!row.empty() && row.back() == '\r') row.pop_back();  // Windows text mode
            // Searching from the end finds the value's bracket even if a name or text earlier in
            // the row contains one. The first row's position then fixes the column for the rest.
            const size_t open = row.rfind('(');
            ASSERT_NE(open, std::string::npos) << row;
            if (column == std::string::npos) column = open;
            EXPECT_EQ(open, column) << result.out;
            if (row.find("Reso") != std::string::npos) {
                EXPECT_EQ(row.substr(open), "(0.25)") << row;
                sawReso = true;
            }
            if (row.find("Cutoff") != std::string::npos) {
                EXPECT_EQ(row.substr(open), "(0.3)") << row;
                sawCutoff = true;
            }
        }
        // Without these flags a list that lacked either row would pass unnoticed.
        EXPECT_TRUE(sawReso && sawCutoff) << result.out;
    }
}

TEST_F(PresetsAndSettings, BadPresetFilesAreErrors) {
    const std::vector<float> values(12, 0.5f);
    std::vector<uint8_t> cutShort = programImage("x", values);
    // Leaves 80 of 104 bytes: the 56 before the values and 6 values, although the header still
    // announces 12.
    cutShort.resize(80);
    writeBytes(path("text.fxp"), {'h', 'e', 'l', 'l', 'o'});
    writeBytes(path("short.fxp"), cutShort);
    writeBytes(path("other.fxp"), programImage("x", values, "ABCD"));
    writeBytes(path("chunk.fxp"), programImage("x", values, "VRNK", "FPCh"));
    writeBytes(path("few.fxp"), programImage("x", std::vector<float>(5, 0.5f)));
    writeBytes(path("bank.fxb"), bankImage({programImage("one", values)}));
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The bank holds one program named "one", so number 1 and the name "two" both miss. In the
    // last row other.fxp also has a foreign ID, yet the message about the single program is the
    // one expected.
    const Case cases[] = {
        {{"--preset", path("missing.fxp")}, "cannot open the preset file"},
        {{"--preset", path("text.fxp")}, "does not begin with \"CcnK\""},
        {{"--preset", path("short.fxp")}, "is cut short or damaged"},
        {{"--preset", path("other.fxp")}, "belongs to the plug-in with ID 'ABCD'"},
        {{"--preset", path("chunk.fxp")}, "the plug-in's own chunk"},
        {{"--preset", path("few.fxp")}, "holds 5 values; Vornak has 12"},
        {{"--preset", path("bank.fxb"), "--program", "1"}, "has no program 1"},
        {{"--preset", path("bank.fxb"), "--program", "two"}, "has no program named 'two'"},
        {{"--preset", path("other.fxp"), "--program", "0"}, "holds a single program"},
    };
    for (const Build& build : everyFormat())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(build.format) + ": " + c.message);
            const ToolResult result =
                run(joined({path("in.wav"), path("out.wav"), "--plugin", build.path}, c.options));
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        }
}

}  // namespace
