// Reading and writing the audio files the render command works on, one
// block at a time. Two back ends share this interface: libsndfile (WAV,
// AIFF, FLAC) where the build found it, and a small built-in WAV codec
// elsewhere (the Windows build).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum class AudioContainer { Wav, Aiff, Flac };

const char* containerName(AudioContainer container);

struct AudioFileInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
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

// A new file in container holding 32-bit float samples (24-bit PCM for
// FLAC, which has no float samples). Null with a reason on failure.
std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path, AudioContainer container,
                                                 int channels, int sampleRate, std::string& error);

// What the back end in this build reads and writes, for --help.
const char* audioBackendDescription();
bool audioBackendWrites(AudioContainer container);
