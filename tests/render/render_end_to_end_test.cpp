// The render tool end to end: files in, the real plug-in binary, files out.
#include <gtest/gtest.h>

#include "tests/render/render_test_support.h"

#ifdef VORNAK_RENDER_HAS_SNDFILE
#include <sndfile.h>
#endif

namespace {

constexpr int kRate = 44100;
// FiltType entry 0 (no filter), and the dry signal only.
const std::vector<std::string> kUnchanged = {"--set", "FiltType=0.005", "--set", "Mix=0"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RenderFile : public RenderToolTest {
protected:
    void SetUp() override {
        RenderToolTest::SetUp();
        input = testSignal(2, kRate / 2 + 123);
        writeWav(path("in.wav"), input);
    }

    // Renders in.wav into name with the options and reads the result.
    Audio render(const std::string& name, const std::vector<std::string>& options) {
        ToolResult result = run(joined({path("in.wav"), path(name)}, options));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return readAudio(path(name));
    }

    Audio input;
};

TEST_F(RenderFile, NoFilterAndNoMixGiveTheInputBackBitForBit) {
    Audio output = render("out.wav", kUnchanged);
    EXPECT_EQ(output.sampleRate, kRate);
    EXPECT_EQ(output.encoding, "32-bit float");
    EXPECT_TRUE(sameBits(output, input));
}

TEST_F(RenderFile, MonoInputFeedsBothChannels) {
    Audio mono = testSignal(1, 5000, kRate, 9);
    writeWav(path("mono.wav"), mono);
    runOk(joined({path("mono.wav"), path("out.wav")}, kUnchanged));
    Audio output = readAudio(path("out.wav"));
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), mono.frames());
    for (int64_t i = 0; i < mono.frames(); ++i) {
        ASSERT_EQ(output.at(i, 0), mono.at(i, 0)) << "frame " << i;
        ASSERT_EQ(output.at(i, 1), mono.at(i, 0)) << "frame " << i;
    }
}

TEST_F(RenderFile, ProgramByNameIsProgramByNumber) {
    Audio byNumber = render("number.wav", {"--program", "3"});
    EXPECT_GT(largestDifference(byNumber, input), 0.01);
    for (const char* name : {"LP Moog", "lp moog"}) {
        SCOPED_TRACE(name);
        Audio byName = render("name.wav", {"--program", name});
        EXPECT_TRUE(sameBits(byName, byNumber));
    }
}

// The host loop neither drops nor repeats frames at block edges: with
// settings that stay put, the block size does not change a bit.
TEST_F(RenderFile, BlockSizeDoesNotChangeTheOutput) {
    Audio reference = render("512.wav", {"--program", "3"});
    for (const char* block : {"1", "100", "4096", "65536"}) {
        SCOPED_TRACE(block);
        Audio other = render("other.wav", {"--program", "3", "--block", block});
        EXPECT_TRUE(sameBits(other, reference));
    }
}

TEST_F(RenderFile, SettingAParameterChangesTheOutput) {
    Audio base = render("base.wav", {"--program", "3"});
    const std::vector<std::vector<std::string>> changes = {
        {"--set", "Cutoff=0.2"},
        {"--set", "Reso=0.1"},
        {"--set", "DistType=0.025", "--set", "Drive=1"},
        {"--set", "Mix=0.5"},
        {"--set", "Bypass=1"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change[1]);
        Audio changed = render("changed.wav", joined({"--program", "3"}, change));
        EXPECT_GT(largestDifference(changed, base), 1e-3);
    }
    // Settings apply after the program, whatever their place on the line.
    Audio before = render("before.wav", {"--set", "Mix=0", "--program", "3"});
    EXPECT_TRUE(sameBits(before, input));
}

TEST_F(RenderFile, ValueOutsideTheRangeIsPassedOnWithAWarning) {
    ToolResult result = run({path("in.wav"), path("out.wav"), "--set", "Mix=1.5"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("warning: Mix=1.5 lies outside 0..1"), std::string::npos)
        << result.err;
    // The plug-in stores it as given and plays it at the end of the range.
    Audio wider = readAudio(path("out.wav"));
    Audio limit = render("limit.wav", {"--set", "Mix=1"});
    EXPECT_TRUE(sameBits(wider, limit));
}

TEST_F(RenderFile, TailRendersSilenceAfterTheInput) {
    Audio output = render("out.wav", {"--program", "REV Big", "--tail", "0.5"});
    ASSERT_EQ(output.frames(), input.frames() + kRate / 2);
    double tailEnergy = 0;
    for (int64_t i = input.frames(); i < output.frames(); ++i)
        tailEnergy += (double)output.at(i, 0) * output.at(i, 0);
    EXPECT_GT(tailEnergy, 1e-3) << "the reverb rings on into the tail";
}

TEST_F(RenderFile, RateIsToldToThePluginAndTheFileKeepsItsOwn) {
    Audio normal = render("normal.wav", {"--program", "3"});
    Audio faster = render("faster.wav", {"--program", "3", "--rate", "96000"});
    EXPECT_EQ(faster.sampleRate, kRate);
    EXPECT_EQ(faster.frames(), input.frames());
    EXPECT_GT(largestDifference(faster, normal), 1e-3);
}

#ifdef VORNAK_RENDER_HAS_SNDFILE
// Integer files through libsndfile: 16-bit values survive float and 24-bit
// output exactly, so the dry render is the input again.
TEST_F(RenderFile, AiffAndFlacComeBackInTheirOwnContainer) {
    struct Case {
        const char* name;
        int format;
        AudioContainer container;
        const char* encoding;
    };
    const Case cases[] = {
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, AudioContainer::Aiff, "32-bit float"},
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, AudioContainer::Flac, "24-bit PCM"},
        {"in16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, AudioContainer::Wav, "32-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = 48000;
        info.format = c.format;
        SNDFILE* file = sf_open(path(c.name).c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file) << sf_strerror(nullptr);
        Audio signal = testSignal(2, 3000, 48000, 5);
        sf_writef_float(file, signal.samples.data(), signal.frames());
        sf_close(file);
        Audio written = readAudio(path(c.name));

        std::string out = std::string("out-") + c.name;
        runOk(joined({path(c.name), path(out)}, kUnchanged));
        Audio output = readAudio(path(out));
        EXPECT_EQ(output.container, c.container);
        EXPECT_EQ(output.encoding, c.encoding);
        EXPECT_EQ(output.sampleRate, 48000);
        EXPECT_TRUE(sameBits(output, written));
    }
}
#endif

// --- MIDI files

class RenderMidi : public RenderFile {
protected:
    // From frame + slack on the output is the input again; in the 40
    // frames before frame it is still filtered, every one of them.
    void expectBypassFrom(int64_t frame, int64_t slack, const Audio& output) {
        ASSERT_EQ(output.frames(), input.frames());
        ASSERT_LT(frame + slack, output.frames());
        EXPECT_EQ(largestDifference(output, input, frame + slack), 0.0)
            << "bypassed from frame " << frame + slack;
        for (int64_t i = frame - 40; i < frame; ++i)
            ASSERT_TRUE(output.at(i, 0) != input.at(i, 0) || output.at(i, 1) != input.at(i, 1))
                << "already bypassed at frame " << i;
    }
};

// At 44100 Hz control ticks fall 44 or 45 frames apart; with one-frame
// blocks a message takes effect at the first tick at or after its frame
// and Bypass at the block after that.
constexpr int64_t kTickSlack = 45 + 1;

TEST_F(RenderMidi, Controller91SwitchesBypassAtItsTime) {
    input = testSignal(2, kRate + kRate / 2);
    writeWav(path("in.wav"), input);
    // Format 0, 480 ticks per quarter at the default 120 BPM: tick 960 is 1 s.
    std::vector<uint8_t> events = variableLength(960);
    events.insert(events.end(), {0xB5, 91, 127});
    writeBytes(path("bypass.mid"), midiFile(0, 480, {midiTrack(events)}));

    Audio tight =
        render("tight.wav", {"--program", "3", "--midi", path("bypass.mid"), "--block", "1"});
    expectBypassFrom(kRate, kTickSlack, tight);
    // Host-sized blocks: Bypass is read once per block, so it follows at the
    // block after the tick.
    Audio blocks = render("blocks.wav", {"--program", "3", "--midi", path("bypass.mid")});
    expectBypassFrom(kRate, 45 + 512, blocks);
}

TEST_F(RenderMidi, TempoMapOfAFormat1FilePlacesTheMessage) {
    input = testSignal(2, 2 * kRate);
    writeWav(path("in.wav"), input);
    // Track 0: 120 BPM, and 60 BPM from tick 480 (0.5 s). Track 1: a
    // controller the plug-in ignores, then under running status controller
    // 91 at tick 960, which falls at 0.5 s + 1 s.
    std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    std::vector<uint8_t> slower = variableLength(480);
    slower.insert(slower.end(), {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    tempo.insert(tempo.end(), slower.begin(), slower.end());
    std::vector<uint8_t> controls = {0x00, 0xFF, 0x03, 0x04, 'c', 't', 'r', 'l'};  // track name
    std::vector<uint8_t> at = variableLength(960);
    controls.insert(controls.end(), at.begin(), at.end());
    controls.insert(controls.end(), {0xB0, 20, 1, 0x00, 91, 127});
    writeBytes(path("tempo.mid"), midiFile(1, 480, {midiTrack(tempo), midiTrack(controls)}));

    Audio output =
        render("out.wav", {"--program", "3", "--midi", path("tempo.mid"), "--block", "1"});
    expectBypassFrom(kRate + kRate / 2, kTickSlack, output);
}

TEST_F(RenderMidi, ProgramChangeSelectsTheProgram) {
    // Program change 3 and a filter-off program afterwards would blur the
    // check; one change at the very start makes the render program 3's.
    std::vector<uint8_t> events = {0x00, 0xC0, 3};
    writeBytes(path("program.mid"), midiFile(0, 96, {midiTrack(events)}));
    Audio changed = render("changed.wav", {"--midi", path("program.mid")});
    Audio direct = render("direct.wav", {"--program", "3"});
    EXPECT_LT(largestDifference(changed, direct, kRate / 10), 1e-3);
    Audio untouched = render("untouched.wav", {});
    EXPECT_GT(largestDifference(changed, untouched), 1e-2);
}

}  // namespace
