// Many files through the render tool at once (--out-dir, -j): each output
// is the file a render of that input alone gives, byte for byte, and a file
// that cannot be rendered fails alone, named in the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "apps/render/file_paths.h"
#include "tests/render/render_test_support.h"

namespace {

// Integer samples: the bytes of a float WAV may hold the time it was made.
const std::vector<std::string> kSettings = {"--program", "5", "--set", "Mix=0.7", "--bits", "24"};

// Takes a by value, so a braced list can be passed and extended without touching the caller's
// data.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test the same scratch folder: two good files at the top, two more in a subfolder
// beside a text file, and a damaged one. Tests run the tool over them and compare its outputs with
// renderedAlone() or with another batch.
class RenderBatch : public RenderToolTest {
protected:
    void SetUp() override {
        RenderToolTest::SetUp();
        // The four signals differ in length, and two.wav also in channels and rate, so outputs
        // written under each other's names would not pass the comparisons.
        writeWav(path("one.wav"), testSignal(2, 3000, 44100, 1));
        writeWav(path("two.wav"), testSignal(1, 2000, 48000, 2));
        std::filesystem::create_directories(pathFromUtf8(path("folder")));
        writeWav(path("folder/three.wav"), testSignal(2, 1500, 44100, 3));
        writeWav(path("folder/four.wav"), testSignal(2, 700, 44100, 4));
        writeBytes(path("folder/notes.txt"), {'h', 'i', '\n'});  // not audio: not an input
        // A RIFF header and then nothing a WAV file holds.
        writeBytes(path("damaged.wav"), {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V', 'E', 'x'});
    }

    // The outputs' names without extension. damaged is left out, as it yields no file.
    std::vector<std::string> goodInputs() const { return {"one", "two", "three", "four"}; }

    // The files in a folder of the scratch folder, by name.
    std::set<std::string> filesIn(const std::string& name) const {
        // A set, because directory order is unspecified. Subfolders are not entered, and a missing
        // folder throws.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(path(name))))
            names.insert(utf8FromPath(entry.path().filename()));
        return names;
    }

    // input: a name in the scratch folder.
    std::vector<uint8_t> renderedAlone(const std::string& input) {
        // One name for every call, so each render replaces the last; the bytes are read back
        // before the next one.
        std::string out = path("alone.wav");
        ToolResult result = run(joined({path(input), out}, kSettings));
        // EXPECT, not ASSERT: gtest's fatal assertions work only in functions that return void.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return readBytes(out);
    }
};

TEST_F(RenderBatch, GoodFilesRenderAsAloneAndTheDamagedOneFailsWithItsReason) {
    // Five inputs once the folder is opened: one, damaged, two, three and four. notes.txt is not
    // among them.
    ToolResult result = run(joined({path("one.wav"), path("damaged.wav"), path("two.wav"),
                                    path("folder"), "--out-dir", path("out"), "-j", "3"},
                                   kSettings));
    // One failure makes the whole run exit with 1, even though the other four files are written.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.out.find("4 of 5 files rendered"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("1 failed"), std::string::npos) << result.out;
    size_t failed = result.err.find("failed: " + path("damaged.wav") + ": ");
    EXPECT_NE(failed, std::string::npos) << result.err;
    // Searches from the failure line onwards, so an earlier "not" in the error text does not
    // count.
    EXPECT_NE(result.err.find("not", failed), std::string::npos)
        << "with the reason: " << result.err;

    // Compares the whole listing, so an extra file fails the test as well as a missing one.
    EXPECT_EQ(filesIn("out"),
              (std::set<std::string>{"one.wav", "two.wav", "three.wav", "four.wav"}))
        << "no output or temporary file of the damaged input";
    // Output name and source side by side: files from the folder land directly in out, without
    // their subfolder.
    const std::pair<const char*, const char*> inputs[] = {{"one", "one.wav"},
                                                          {"two", "two.wav"},
                                                          {"three", "folder/three.wav"},
                                                          {"four", "folder/four.wav"}};
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> batch = readBytes(path(std::string("out/") + name + ".wav"));
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(batch.empty());
        EXPECT_EQ(batch, renderedAlone(input));
    }
}

TEST_F(RenderBatch, OneJobAndThreeJobsGiveTheSameFiles) {
    // Each run writes to a folder of its own, jobs1 and jobs3, so the second cannot overwrite what
    // the first is compared by.
    for (const char* jobs : {"1", "3"})
        runOk(joined({path("one.wav"), path("two.wav"), path("folder"), "--out-dir",
                      path(std::string("jobs") + jobs), "-j", jobs},
                     kSettings));
    for (const std::string& name : goodInputs()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> one = readBytes(path("jobs1/" + name + ".wav"));
        ASSERT_FALSE(one.empty());
        EXPECT_EQ(one, readBytes(path("jobs3/" + name + ".wav")));
    }
}

TEST_F(RenderBatch, NoClobberLeavesEachExistingOutputAndRendersTheRest) {
    std::filesystem::create_directories(pathFromUtf8(path("out")));
    // Four bytes that are no WAV file: any rewrite of this output would show.
    writeBytes(path("out/two.wav"), {'k', 'e', 'e', 'p'});
    ToolResult result = run(joined(
        {path("one.wav"), path("two.wav"), "--out-dir", path("out"), "--no-clobber"}, kSettings));
    // A skipped output counts as a failure of that input, so the run exits with 1 although one.wav
    // is rendered.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("failed: " + path("two.wav")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--no-clobber"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(path("out/two.wav")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // The refusal of two.wav must not change or stop the other file's render.
    EXPECT_EQ(readBytes(path("out/one.wav")), renderedAlone("one.wav"));
}

TEST_F(RenderBatch, FormatNamesEveryOutputAndOneNameTwiceFailsTheSecond) {
    // one.wav and folder/one.wave would both be out/one.wav (WAV: every
    // build writes it).
    writeWav(path("folder/one.wave"), testSignal(2, 500, 44100, 5));
    // The order matters: one.wav is given first and gets the output name, so the folder's one.wave
    // is the one refused.
    ToolResult result = run({path("one.wav"), path("folder"), "--out-dir", path("out"), "--format",
                             "wav", "--bits", "16"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Named as the folder's listing gives it (a backslash on Windows).
    std::string second = utf8FromPath(pathFromUtf8(path("folder")) / "one.wave");
    EXPECT_NE(result.err.find("failed: " + second + ": its output"), std::string::npos)
        << result.err;
    // Four inputs, three outputs: the clash costs only the second file.
    EXPECT_EQ(filesIn("out"), (std::set<std::string>{"one.wav", "three.wav", "four.wav"}));
    // Shows that --bits reaches the files of a batch.
    EXPECT_EQ(readAudio(path("out/three.wav")).encoding, "16-bit PCM");
}

// Runs a table of command lines that must fail, checking the exit code and a piece of the error
// text for each.
TEST_F(RenderBatch, WrongBatchCommandLines) {
    // The folder has to exist, so that the last case fails for want of audio files and not for a
    // missing path.
    std::filesystem::create_directories(pathFromUtf8(path("empty")));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // In this table, 2 stands for a command line that makes no sense and 1 for a well-formed
        // one that finds nothing to render.
        int exitCode;
        const char* message;
    };
    // In the first and fourth cases x.wav is never created: the last plain path is where a single
    // render would write.
    const Case cases[] = {
        {"several inputs, no folder",
         {path("one.wav"), path("two.wav"), path("x.wav")},
         2,
         "several inputs need --out-dir"},
        {"no input", {"--out-dir", path("out")}, 2, "no input given for --out-dir"},
        {"no jobs", {path("one.wav"), "--out-dir", path("out"), "-j", "0"}, 2, "-j wants"},
        {"jobs alone", {path("one.wav"), path("x.wav"), "-j", "2"}, 2, "-j belongs"},
        {"a folder without audio", {path("empty"), "--out-dir", path("out")}, 1, "no audio files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Matches part of the text, so the rest of the message can be reworded freely.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
