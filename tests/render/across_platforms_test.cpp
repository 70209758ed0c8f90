// The Windows build of the tool (run under wine) renders what the Linux
// build renders. Runs on the Linux side when VORNAK_WINDOWS_RENDER names
// the Windows vornak-render.exe; the Windows tree's
// vornak_render_matches_linux test runs it so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/render/render_test_support.h"

#ifdef VORNAK_RENDER_HAS_SNDFILE
#include <sndfile.h>
#endif

namespace {

using AcrossPlatforms = RenderToolTest;

TEST_F(AcrossPlatforms, WindowsBuildRendersWhatTheLinuxBuildRenders) {
#ifdef _WIN32
    GTEST_SKIP() << "compared from the Linux side";
#else
    const char* windowsTool = std::getenv("VORNAK_WINDOWS_RENDER");
    if (!windowsTool || !*windowsTool)
        GTEST_SKIP() << "VORNAK_WINDOWS_RENDER is not set; the Windows tree's "
                        "vornak_render_matches_linux test sets it to its vornak-render.exe";
    ASSERT_TRUE(std::filesystem::is_regular_file(windowsTool)) << windowsTool;

    writeWav(path("in.wav"), testSignal(2, 44100, 44100, 11));
    std::vector<uint8_t> events = variableLength(480);
    events.insert(events.end(), {0xB0, 74, 20, 0x83, 0x60, 0xB0, 91, 127});
    writeBytes(path("ctl.mid"), midiFile(0, 480, {midiTrack(events)}));
    std::vector<std::string> inputs = {"in.wav"};
#ifdef VORNAK_RENDER_HAS_SNDFILE
    // A mono 16-bit file: read by libsndfile here and by the built-in codec there.
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 32000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path("in16.wav").c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file);
    Audio mono = testSignal(1, 16000, 32000, 12);
    sf_writef_float(file, mono.samples.data(), mono.frames());
    sf_close(file);
    inputs.push_back("in16.wav");
#endif

    const std::vector<std::vector<std::string> > cases = {
        {"--program", "LP Moog"},
        {"--program", "PHA Phaser1"},
        {"--program", "REV Big", "--tail", "0.3"},
        {"--program", "DIST Tube"},
        {"--program", "FX Bitcrusher", "--block", "64"},
        {"--program", "FM 1", "--rate", "48000"},
        {"--program", "VOC A", "--midi", "ctl.mid"},
    };
    int number = 0;
    for (const std::string& input : inputs)
        for (const auto& options : cases) {
            SCOPED_TRACE(input + " " + options[1]);
            std::string linuxOut = "linux-" + std::to_string(number) + ".wav";
            std::string windowsOut = "windows-" + std::to_string(number) + ".wav";
            ++number;
            // Both run in the scratch folder with relative paths, so that no
            // Linux path has to mean something to wine.
            std::vector<std::string> linuxArgs = {input, linuxOut};
            std::vector<std::string> windowsArgs = {windowsTool, input, windowsOut};
            linuxArgs.insert(linuxArgs.end(), options.begin(), options.end());
            windowsArgs.insert(windowsArgs.end(), options.begin(), options.end());
            ToolResult linux = runProgram(renderToolPath(), linuxArgs, folder, folder);
            ASSERT_EQ(linux.exitCode, 0) << linux.err;
            ToolResult windows = runProgram(VORNAK_WINE_RUN, windowsArgs, folder, folder);
            ASSERT_EQ(windows.exitCode, 0) << windows.err;
            Audio a = readAudio(path(linuxOut)), b = readAudio(path(windowsOut));
            ASSERT_GT(a.frames(), 0);
            EXPECT_LE(largestDifference(a, b), 1e-6);
            // Both builds write WAV through the same codec: equal samples
            // give equal files.
            if (sameBits(a, b)) {
                EXPECT_TRUE(readBytes(path(linuxOut)) == readBytes(path(windowsOut)));
            }
        }
#endif
}

}  // namespace
