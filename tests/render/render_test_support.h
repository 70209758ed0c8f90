// What the render tests share: a scratch folder per test, the tool run as
// a child process, test signals, audio files written and read back, and
// standard MIDI files built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/render/audio_file.h"
#include "tests/render/tool_runner.h"

struct Audio {
    int channels = 0;
    int sampleRate = 0;
    AudioContainer container = AudioContainer::Wav;
    std::string encoding;
    std::vector<float> samples;  // interleaved

    int64_t frames() const { return channels ? (int64_t)samples.size() / channels : 0; }
    float at(int64_t frame, int channel) const {
        return samples[(size_t)(frame * channels + channel)];
    }
};

// A deterministic signal in [-0.5, 0.5), different on each channel.
Audio testSignal(int channels, int64_t frames, int sampleRate = 44100, uint32_t seed = 1);

// Writes a 32-bit float WAV file with this build's audio back end.
void writeWav(const std::string& path, const Audio& audio);
// Reads any file the back end reads; fails the test when it cannot.
Audio readAudio(const std::string& path);

// The largest difference between two signals of the same shape.
double largestDifference(const Audio& a, const Audio& b, int64_t fromFrame = 0);
bool sameBits(const Audio& a, const Audio& b);

// A 16-bit PCM WAV file byte by byte whose data chunk header claims
// declaredDataBytes and holds data.
std::vector<uint8_t> pcm16WavBytes(int channels, uint32_t sampleRate, uint32_t declaredDataBytes,
                                   const std::vector<uint8_t>& data);

// --- Standard MIDI files
std::vector<uint8_t> variableLength(uint32_t value);
// A track chunk: the events as given (delta times included), then end of track.
std::vector<uint8_t> midiTrack(const std::vector<uint8_t>& events);
std::vector<uint8_t> midiFile(int format, int division,
                              const std::vector<std::vector<uint8_t>>& tracks);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);

// Sets (or, with null, removes) an environment variable for as long as it
// lives; the tool run as a child process inherits it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const char* value);
    std::string name;
    std::optional<std::string> previous;
};

// The render tool of this build, run in a scratch folder of the test's own.
class RenderToolTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the scratch folder (UTF-8).
    std::string path(const std::string& name) const;
    ToolResult run(const std::vector<std::string>& arguments);
    // Runs and expects exit code 0, reporting the tool's stderr otherwise.
    void runOk(const std::vector<std::string>& arguments);

    std::string folder;
};

// The tool and the test plug-ins, as this build made them.
std::string renderToolPath();
std::string noEntryFixturePath();
// The Vornak plug-in of this build, and one that crashes when inspected.
std::string pluginBinaryPath();
std::string crashFixturePath();
