// Reading and writing the audio files the render command works on, one
// block at a time. Two back ends share this interface: libsndfile (WAV,
// AIFF, FLAC) where the build found it, and a small built-in WAV codec
// elsewhere (the Windows build).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum class AudioContainer { Wav, Aiff, Flac };
enum class SampleFormat { Pcm16, Pcm24, Pcm32, Float32 };

const char* containerName(AudioContainer container);
// "16-bit", "24-bit", "32-bit", "32-bit float".
const char* sampleFormatName(SampleFormat format);

// What a file is written as: the container and its samples.
struct OutputFormat {
    AudioContainer container = AudioContainer::Wav;
    SampleFormat samples = SampleFormat::Float32;
};

// 32-bit float where the container holds float samples, 24-bit for FLAC.
OutputFormat defaultOutputFormat(AudioContainer container);
// "24-bit FLAC", "32-bit float WAV".
std::string outputFormatName(const OutputFormat& format);
// The largest sample value a file of this format keeps as it is: above it
// (or below -1) samples are clipped. Infinite for float samples.
float largestUnclippedSample(SampleFormat format);

struct AudioFileInfo {
    int channels = 0;
    int sampleRate = 0;
    // The frames there are to read. For FLAC, whose length is only known by
    // decoding it, the count its header gives.
    int64_t frames = 0;
    // The frames the header claims; more than frames when the file was cut
    // short. -1 when the header leaves the length open (a streamed file's
    // placeholder size), and the data runs to the end of the file.
    int64_t declaredFrames = -1;
    AudioContainer container = AudioContainer::Wav;
    // How the samples are stored, for messages ("16-bit PCM", "32-bit float").
    std::string encoding;
};

class AudioFileReader {
public:
    virtual ~AudioFileReader() = default;
    const AudioFileInfo& info() const { return fileInfo; }
    // Reads up to frames interleaved frames into samples; answers the number
    // read, 0 at the end of the data, -1 on a read error.
    virtual int64_t read(float* samples, int64_t frames) = 0;
    // Why the last read answered -1, when the back end says.
    virtual std::string readError() const { return {}; }

protected:
    AudioFileInfo fileInfo;
};

class AudioFileWriter {
public:
    virtual ~AudioFileWriter() = default;
    // Appends frames interleaved frames; false on a write error.
    virtual bool write(const float* samples, int64_t frames) = 0;
    // Completes the file (sizes in the header); false and a reason on failure.
    virtual bool finish(std::string& error) = 0;
};

// Null with a reason when the file is missing, unreadable or not a format
// the back end reads, or has a channel count other than 1 or 2.
std::unique_ptr<AudioFileReader> openAudioFile(const std::string& path, std::string& error);

// A new file of the given format. Samples beyond full scale are clipped
// in integer formats and kept in float ones. Null with a reason on failure.
std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path,
                                                 const OutputFormat& format, int channels,
                                                 int sampleRate, std::string& error);
// The same in the container's default format.
std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path, AudioContainer container,
                                                 int channels, int sampleRate, std::string& error);

// What the back end in this build reads and writes, for --help.
const char* audioBackendDescription();
bool audioBackendWrites(AudioContainer container);
// True when this build can write format; otherwise false and why not
// ("FLAC holds 16- or 24-bit samples, not 32-bit float").
bool audioBackendWrites(const OutputFormat& format, std::string& reason);
