// Inputs whose data is shorter than their header says (a download or copy
// cut short): an error that says what the header claims and what the file
// holds, unless --allow-short asks for what is there; an existing output
// is left as it was either way.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/render/file_paths.h"
#include "tests/render/render_test_support.h"

#ifdef VORNAK_RENDER_HAS_SNDFILE
#include <sndfile.h>
#endif

namespace {

// FiltType entry 0 (no filter), and the dry signal only.
const std::vector<std::string> kUnchanged = {"--set", "FiltType=0.005", "--set", "Mix=0"};
const std::vector<uint8_t> kPrevious = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};

struct ShortCase {
    const char* name;
    const char* file;
    const char* claim;  // what the message says the header claims
    int64_t holds;      // the frames there are; -1: only known while decoding
};

class ShortInput : public RenderToolTest {
protected:
    void SetUp() override {
        RenderToolTest::SetUp();
        signal = testSignal(2, 44100, 44100, 4);
        // 16-bit PCM with a 44-byte header, byte by byte: cut at 1000
        // bytes, (1000 - 44) / 4 = 239 frames remain.
        std::vector<uint8_t> data;
        for (float sample : signal.samples) {
            uint16_t value = (uint16_t)(int16_t)(sample * 32768.0f);
            data.push_back((uint8_t)value);
            data.push_back((uint8_t)(value >> 8));
            decoded.push_back((float)(int16_t)value / 32768.0f);
        }
        writeBytes(path("song.wav"), pcm16WavBytes(2, 44100, (uint32_t)data.size(), data));
        cut("song.wav", "cut.wav", 1000);
        // 60 bytes whose data chunk claims 6 h 45 min of 16-bit stereo.
        const uint32_t frames = 27u * 900u * 44100u;
        writeBytes(path("claims.wav"),
                   pcm16WavBytes(2, 44100, frames * 4, std::vector<uint8_t>(16, 0x10)));
#ifdef VORNAK_RENDER_HAS_SNDFILE
        writeWithSndfile("song.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
        cut("song.aiff", "cut.aiff", 2000);
        writeWithSndfile("song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        cut("song.flac", "cut.flac", readBytes(path("song.flac")).size() / 2);
#endif
    }

    void cut(const char* from, const char* to, size_t length) {
        std::vector<uint8_t> bytes = readBytes(path(from));
        ASSERT_GT(bytes.size(), length);
        bytes.resize(length);
        writeBytes(path(to), bytes);
    }

#ifdef VORNAK_RENDER_HAS_SNDFILE
    void writeWithSndfile(const char* name, int format) {
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = 44100;
        info.format = format;
        SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file) << sf_strerror(nullptr);
        sf_writef_float(file, signal.samples.data(), signal.frames());
        sf_close(file);
    }
#endif

    // Nothing but the inputs and the earlier output: no half-written file.
    void expectNoLeftovers() {
        for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(folder)))
            EXPECT_EQ(utf8FromPath(entry.path().filename()).find(".vornak-render-"),
                      std::string::npos)
                << utf8FromPath(entry.path());
    }

    std::vector<ShortCase> cases() const {
        std::vector<ShortCase> all = {
            {"WAV cut at 1000 bytes", "cut.wav", "header says 44100 frames (0:01.0)", 239},
            {"60 bytes claiming hours", "claims.wav", "header says 1071630000 frames (6:45:00.0)",
             4},
        };
#ifdef VORNAK_RENDER_HAS_SNDFILE
        all.push_back({"AIFF cut at 2000 bytes", "cut.aiff", "header says 44100 frames (0:01.0)",
                       (2000 - 54) / 4});
        all.push_back({"FLAC cut in half", "cut.flac", "header says 44100 frames (0:01.0)", -1});
#endif
        return all;
    }

    Audio signal;
    std::vector<float> decoded;  // song.wav's samples as read
};

TEST_F(ShortInput, IsAnErrorThatLeavesAnExistingOutputAlone) {
    for (const ShortCase& c : cases()) {
        SCOPED_TRACE(c.name);
        writeBytes(path("out.wav"), kPrevious);
        ToolResult result = run({path(c.file), path("out.wav")});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        std::string expected = std::string(c.claim) + ", the file holds ";
        if (c.holds >= 0) expected += std::to_string(c.holds);
        EXPECT_NE(result.err.find(path(c.file) + ": " + expected), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--allow-short"), std::string::npos) << result.err;
        EXPECT_EQ(readBytes(path("out.wav")), kPrevious);
        EXPECT_TRUE(result.out.empty()) << result.out;
        expectNoLeftovers();
    }
}

TEST_F(ShortInput, AllowShortRendersWhatIsThere) {
    for (const ShortCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {path(c.file), path("out.wav"), "--allow-short"};
        arguments.insert(arguments.end(), kUnchanged.begin(), kUnchanged.end());
        ToolResult result = run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(std::string(c.claim) + ", the file holds"), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("rendering what is there"), std::string::npos) << result.err;
        Audio output = readAudio(path("out.wav"));
        if (c.holds >= 0) {
            EXPECT_EQ(output.frames(), c.holds);
        } else {
            // A FLAC stream decodes up to the damage, some way into the file.
            EXPECT_GT(output.frames(), 4096);
            EXPECT_LT(output.frames(), signal.frames());
        }
        expectNoLeftovers();
    }
    // The dry render of a cut file is its first frames, bit for bit.
    runOk({path("cut.wav"), path("cut-out.wav"), "--allow-short", "--set", "FiltType=0.005",
           "--set", "Mix=0"});
    Audio cutOut = readAudio(path("cut-out.wav"));
    ASSERT_EQ(cutOut.frames(), 239);
    for (size_t i = 0; i < cutOut.samples.size(); ++i)
        ASSERT_EQ(cutOut.samples[i], decoded[i]) << "sample " << i;
}

TEST_F(ShortInput, AStreamedFileWithItsLengthLeftOpenRendersWhole) {
    std::vector<uint8_t> data(400);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i * 7);
    writeBytes(path("streamed.wav"), pcm16WavBytes(2, 44100, 0xFFFFFFFFu, data));
    ToolResult result = run({path("streamed.wav"), path("out.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("header says"), std::string::npos) << result.err;
    EXPECT_EQ(readAudio(path("out.wav")).frames(), 100);
}

}  // namespace
