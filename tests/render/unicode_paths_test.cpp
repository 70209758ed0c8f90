// Files and folders named outside any one code page (Greek, CJK) work for
// every path the tool takes: input, output, --midi and --plugin. On
// Windows this is the UTF-16 command line and the wide file functions.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/render/file_paths.h"
#include "tests/render/render_test_support.h"

namespace {

using UnicodePaths = RenderToolTest;

TEST_F(UnicodePaths, InputOutputMidiAndPluginPathsOutsideTheCodePage) {
    const std::string dir = path(
        "\xce\xb1\xce\xba\xcf\x81\xce\xbf\xce\xb1\xcf\x84\xce\xae "
        "\xe9\x9f\xb3\xe6\xa5\xbd");  // "ακροατή 音楽"
    std::filesystem::create_directories(pathFromUtf8(dir));
    const std::string in = dir + "/\xce\xbc\xce\xbf\xcf\x85\xcf\x83\xce\xb9\xce\xba\xce\xae.wav";
    const std::string out = dir + "/\xe5\x87\xba\xe5\x8a\x9b.wav";
    const std::string midi = dir + "/\xe6\x9b\xb2.mid";
    std::filesystem::path plugin = pathFromUtf8(dir) /
                                   pathFromUtf8("\xcf\x80\xce\xb1\xcf\x81\xce\xac") /
                                   pathFromUtf8(pluginBinaryPath()).filename();
    std::filesystem::create_directories(plugin.parent_path());
    std::filesystem::copy_file(pathFromUtf8(pluginBinaryPath()), plugin);

    Audio input = testSignal(2, 6000);
    writeWav(in, input);
    writeBytes(midi, midiFile(0, 96, {midiTrack({0x00, 0xC0, 3})}));

    ToolResult result = run({in, out, "--plugin", utf8FromPath(plugin), "--midi", midi});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(out), std::string::npos) << "names the output as given";

    // The same through plain names: the same samples.
    writeWav(path("plain.wav"), input);
    writeBytes(path("plain.mid"), midiFile(0, 96, {midiTrack({0x00, 0xC0, 3})}));
    runOk({path("plain.wav"), path("plain-out.wav"), "--midi", path("plain.mid")});
    Audio expected = readAudio(path("plain-out.wav"));
    EXPECT_GT(largestDifference(expected, input), 1e-3) << "program 3 filters";
    EXPECT_TRUE(sameBits(readAudio(out), expected));

    // And the reports load the plug-in by such a path too.
    ToolResult info = run({"--list-programs", "--plugin", utf8FromPath(plugin)});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("  3  LP Moog"), std::string::npos);
}

}  // namespace
