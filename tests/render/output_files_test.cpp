// What the tool leaves on disk: the same render gives the same bytes, other
// programs read its files without complaint, and an interrupted render
// leaves no unfinished file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/render/render_test_support.h"

#ifdef VORNAK_RENDER_HAS_SNDFILE
#include <sndfile.h>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// These tests render a short input with the tool and examine what is on disk afterwards.
// outputCases lists the formats, and the fixture's render() runs one of them and returns the bytes
// of the file, which are then compared between runs or handed to libsndfile and sox. The
// interruption test instead starts the tool as a child process, waits for a .tmp file to appear
// and sends a signal, so it depends on no such file being left over from before.
bool contains(const std::vector<uint8_t>& bytes, const char* text) {
    std::string needle(text);
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

struct OutputCase {
    const char* name;
    // Only the extension decides the format; the tests put their own prefix before the name or
    // write to a name of their own.
    const char* file;
    std::vector<std::string> options;
    // True for formats that the tool can write only in a build with libsndfile.
    bool needsSndfile;
};

const std::vector<OutputCase>& outputCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<OutputCase> cases = {
        {"float WAV", "out.wav", {}, false},  {"24-bit WAV", "out.wav", {"--bits", "24"}, false},
        {"float AIFF", "out.aiff", {}, true}, {"24-bit AIFF", "out.aiff", {"--bits", "24"}, true},
        {"FLAC", "out.flac", {}, true},
    };
    return cases;
}

#ifdef VORNAK_RENDER_HAS_SNDFILE
// Lets ordinary code choose cases at run time; code that calls libsndfile itself still needs the
// #ifdef.
constexpr bool kHasSndfile = true;
#else
constexpr bool kHasSndfile = false;
#endif

class OutputFiles : public RenderToolTest {
protected:
    void SetUp() override {
        // The override replaces the base class's SetUp, which would not run without this call.
        RenderToolTest::SetUp();
        // Two channels of 4000 frames; the WAV test expects the same number of frames in the
        // output.
        writeWav(path("in.wav"), testSignal(2, 4000));
    }

    // Renders in.wav to the given name in the test's folder and returns the file's bytes. An
    // earlier file of that name is replaced, as the WAV tests do with out.wav.
    std::vector<uint8_t> render(const OutputCase& c, const std::string& name) {
        std::vector<std::string> arguments = {path("in.wav"), path(name), "--set", "Cutoff=0.3"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // For formats other than WAV the extension without its dot is also passed as --format, so
        // "out.aiff" adds "--format aiff".
        if (std::string(c.file).find(".wav") == std::string::npos) {
            arguments.push_back("--format");
            arguments.push_back(std::filesystem::path(c.file).extension().string().substr(1));
        }
        runOk(arguments);
        return readBytes(path(name));
    }
};

TEST_F(OutputFiles, IdenticalRendersGiveIdenticalBytes) {
    std::vector<OutputCase> cases;
    for (const OutputCase& c : outputCases())
        if (!c.needsSndfile || kHasSndfile) cases.push_back(c);
    // All first renders are made before the pause and all second ones after it, so one pause of
    // 1.1 seconds serves each format. It is longer than a second because a stamp in whole seconds
    // could otherwise be the same in both files.
    std::vector<std::vector<uint8_t>> first;
    for (size_t i = 0; i < cases.size(); ++i)
        first.push_back(render(cases[i], "first" + std::to_string(i) + "-" + cases[i].file));
    // A time stamp in a header would differ from here on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::vector<uint8_t> second =
            render(cases[i], "second" + std::to_string(i) + "-" + cases[i].file);
        // Two empty files would be equal and pass the comparison.
        ASSERT_FALSE(first[i].empty());
        EXPECT_TRUE(first[i] == second) << "the two files differ";
        EXPECT_FALSE(contains(first[i], "PEAK")) << "a PEAK chunk holds the time of writing";
    }
}

// sox names what it finds odd in a header on stderr ("WARN"), libsndfile
// in its log (lines with "should" or "***").
TEST_F(OutputFiles, WavFilesAreReadWithoutWarnings) {
    // The two WAV entries of the common list, float and 24-bit, joined by 16-bit and 32-bit below.
    std::vector<OutputCase> wavCases;
    for (const OutputCase& c : outputCases())
        if (std::string(c.file) == "out.wav") wavCases.push_back(c);
    wavCases.push_back({"16-bit WAV", "out.wav", {"--bits", "16"}, false});
    wavCases.push_back({"32-bit WAV", "out.wav", {"--bits", "32"}, false});
#ifdef VORNAK_RENDER_HAS_SNDFILE
    for (const OutputCase& c : wavCases) {
        SCOPED_TRACE(c.name);
        render(c, "out.wav");
        // Zeroed because libsndfile wants the format field to be 0 when it opens such a file for
        // reading.
        SF_INFO info{};
        SNDFILE* file = sf_open(path("out.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // Filled with zeros, so it is a valid empty string even if nothing is written into it. The
        // log belongs to the open file and has to be fetched before sf_close.
        char log[4096] = {};
        sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
        sf_close(file);
        std::string text(log);
        EXPECT_EQ(text.find("should"), std::string::npos) << text;
        EXPECT_EQ(text.find("***"), std::string::npos) << text;
        EXPECT_EQ(info.frames, 4000);
    }
#endif
#ifdef _WIN32
    // The skip comes after the libsndfile part, so those checks have already run on Windows.
    GTEST_SKIP() << "sox is run from the Linux build";
#else
    std::string sox;
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "";
    // Walks the colon-separated folders of PATH and takes the first that holds an executable sox.
    // When no colon is left, end is the length of the text and start moves past it, which ends the
    // loop after the last folder.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/sox";
        // An empty entry, as in "a::b", is passed over; it would otherwise be tried as "/sox".
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            sox = candidate;
            break;
        }
        start = end + 1;
    }
    if (sox.empty()) GTEST_SKIP() << "no sox on PATH (scripts/setup installs it)";
    for (const OutputCase& c : wavCases) {
        SCOPED_TRACE(c.name);
        render(c, "out.wav");
        // -V2 makes sox print warnings, and -n with stat reads the samples without writing a file.
        ToolResult read = runProgram(sox, {"-V2", path("out.wav"), "-n", "stat"}, folder);
        EXPECT_EQ(read.exitCode, 0) << read.err;
        EXPECT_EQ(read.err.find("WARN"), std::string::npos) << read.err;
    }
#endif
}

TEST_F(OutputFiles, AMidiFileWithADamagedHeaderIsToldWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The first file has 16 bytes: 8 for the chunk's type and length, and 8 that follow, the
    // number the message names. All three begin with MThd, so the complaint must be about the
    // header's length or its cut.
    const Case cases[] = {
        {"text after MThd",
         {'M', 'T', 'h', 'd', 'g', 'a', 'r', 'b', 'a', 'g', 'e', ' ', 't', 'e', 'x', 't'},
         "its header chunk is 1734439522 bytes long, more than the 8 bytes that follow it"},
        {"cut short", {'M', 'T', 'h', 'd', 0, 0}, "its header is cut short"},
        {"length 0", {'M', 'T', 'h', 'd', 0, 0, 0, 0, 0, 0, 0, 1, 0, 96}, "is 0 bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("bad.mid"), c.bytes);
        ToolResult result = run({path("in.wav"), path("out.wav"), "--midi", path("bad.mid")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The message for files that are no MIDI at all would mislead here.
        EXPECT_EQ(result.err.find("does not begin"), std::string::npos) << result.err;
    }
}

#ifndef _WIN32
// Files in the folder whose names end in ".tmp".
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    // Looks at the folder itself, not below it, and at the last extension only, so "out.wav.tmp"
    // counts.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
    return found;
}

// Starts the tool on a render of ten minutes of tail, waits for its
// temporary file, sends the signal and collects the exit status.
struct Interrupted {
    // Stays -1 if the fork fails or the signal itself ends the child, so a tool that does not
    // handle the signal fails the comparison with 130 or 143.
    int exitStatus = -1;
    std::string err;
};

Interrupted interruptRender(const std::string& folder, const std::string& input,
                            const std::string& output, int signal) {
    Interrupted result;
    std::string errPath = folder + "/interrupted.err";
    pid_t child = fork();
    if (child == 0) {
        int out = open("/dev/null", O_WRONLY);
        // The child's errors go to a file, which the parent can read once the child has ended,
        // with no pipe to empty meanwhile.
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves at once: exit would run the exit handlers and flush the buffers that the
        // child copied from the test program. 126 and 127 tell a failed redirection from a failed
        // start.
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        std::string tool = renderToolPath();
        // Returns only on failure. The list of arguments has to end with a null pointer of type
        // char*, since a variadic call does not convert it.
        execl(tool.c_str(), tool.c_str(), input.c_str(), output.c_str(), "--tail", "600",
              (char*)nullptr);
        _exit(127);
    }
    if (child < 0) return result;
    bool started = false;
    // Waits up to 1000 times 10 ms, about ten seconds. The temporary file shows that the render is
    // under way and there is something to clean up.
    for (int i = 0; i < 1000 && !started; ++i) {
        started = !temporaryFiles(folder).empty();
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(started) << "the render never wrote its temporary file";
    // Sent even if no temporary file appeared, so that the wait below does not last for the whole
    // render.
    kill(child, signal);
    int status = 0;
    // Waiting comes before reading the error file, so the text is complete, and it also keeps the
    // child from staying behind as a zombie.
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    std::vector<uint8_t> err = readBytes(errPath);
    result.err.assign(err.begin(), err.end());
    return result;
}
#endif

TEST_F(OutputFiles, AnInterruptedRenderRemovesItsTemporaryFile) {
#ifdef _WIN32
    GTEST_SKIP() << "signals are sent in the Linux build";
#else
    struct Case {
        int signal;
        int exitStatus;
        const char* name;
    };
    // The statuses follow the shell's convention of 128 plus the signal number: SIGINT is 2 and
    // SIGTERM 15.
    const Case cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};
    // Stands for an earlier output. Since it is not a WAV file, anything the tool wrote over it
    // would show in the comparison.
    const std::vector<uint8_t> previous = {'o', 'l', 'd'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each signal, so one case does not depend on how the one before it
        // ended.
        writeBytes(path("out.wav"), previous);
        Interrupted result = interruptRender(folder, path("in.wav"), path("out.wav"), c.signal);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        EXPECT_NE(result.err.find(std::string("interrupted (") + c.name +
                                  "): the unfinished output is removed; '" + path("out.wav") +
                                  "' is left as it was"),
                  std::string::npos)
            << result.err;
        // Also the precondition of the next round, where a leftover file would be taken for the
        // start of the render.
        EXPECT_TRUE(temporaryFiles(folder).empty());
        EXPECT_EQ(readBytes(path("out.wav")), previous);
    }
    // Without an earlier file none is made.
    std::filesystem::remove(path("out.wav"));
    // With no earlier output the message differs, and the interrupted render must not leave a file
    // under the final name.
    Interrupted result = interruptRender(folder, path("in.wav"), path("out.wav"), SIGINT);
    EXPECT_EQ(result.exitStatus, 130) << result.err;
    EXPECT_NE(result.err.find("no '" + path("out.wav") + "' is written"), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.wav")));
    EXPECT_TRUE(temporaryFiles(folder).empty());
#endif
}

}  // namespace
