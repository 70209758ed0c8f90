// The audio-file back end on libsndfile: WAV (plain, extensible and RF64),
// AIFF and FLAC in any sample encoding libsndfile reads; output as 32-bit
// float, or 24-bit PCM for FLAC.
#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/render/audio_file.h"

namespace {

// Compares only the container bits of format; the sample encoding and byte order share the same
// int and are masked off. The three WAV variants become one value. On false, container keeps what
// it held.
bool containerOf(int format, AudioContainer& container) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
            container = AudioContainer::Wav;
            return true;
        case SF_FORMAT_AIFF:
            container = AudioContainer::Aiff;
            return true;
        case SF_FORMAT_FLAC:
            container = AudioContainer::Flac;
            return true;
        default:
            return false;
    }
}

// The text is for messages only. Subtypes without a case of their own, such as A-law or ADPCM,
// come out as "compressed".
std::string encodingOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return "8-bit PCM";
        case SF_FORMAT_PCM_16:
            return "16-bit PCM";
        case SF_FORMAT_PCM_24:
            return "24-bit PCM";
        case SF_FORMAT_PCM_32:
            return "32-bit PCM";
        case SF_FORMAT_FLOAT:
            return "32-bit float";
        case SF_FORMAT_DOUBLE:
            return "64-bit float";
        default:
            return "compressed";
    }
}

// Takes over the open handle and closes it on destruction, so whoever constructs a reader must not
// close it as well.
class SndfileReader : public AudioFileReader {
public:
    SndfileReader(SNDFILE* openFile, const AudioFileInfo& info) : file(openFile) {
        fileInfo = info;
    }
    ~SndfileReader() override { sf_close(file); }

    int64_t read(float* samples, int64_t frames) override {
        // Counts in frames, not floats: 512 stereo frames fill 1024 floats of samples.
        sf_count_t got = sf_readf_float(file, samples, (sf_count_t)frames);
        // A short count alone is normal at the end of the data. It becomes -1 only when libsndfile
        // also holds an error for this handle, and the frames got by that call are then not
        // reported.
        if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) return -1;
        return (int64_t)got;
    }

private:
    SNDFILE* file;
};

class SndfileWriter : public AudioFileWriter {
public:
    explicit SndfileWriter(SNDFILE* openFile) : file(openFile) {}
    // Closes a file that was never finished, for instance after a failed write. After finish() the
    // handle is null and there is nothing left to close.
    ~SndfileWriter() override {
        if (file) sf_close(file);
    }

    bool write(const float* samples, int64_t frames) override {
        // A partial write counts as failure, and so does a write after finish(), when file is
        // null.
        return file && sf_writef_float(file, samples, (sf_count_t)frames) == frames;
    }

    bool finish(std::string& error) override {
        if (!file) {
            error = "the file is already closed";
            return false;
        }
        // The handle is gone whatever sf_close answers, so file is cleared before the status is
        // looked at; otherwise the destructor would close it a second time.
        int status = sf_close(file);
        file = nullptr;
        if (status != 0) error = sf_error_number(status);
        return status == 0;
    }

private:
    SNDFILE* file;
};

}  // namespace

std::unique_ptr<AudioFileReader> openAudioFile(const std::string& path, std::string& error) {
    // Asked first so that a missing or unreadable file gets the system's reason.
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::fclose(probe);

    // The zeroes matter: for reading, sf_open expects format to be 0 and then fills in the
    // structure itself.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, sf_strerror(nullptr) gives the reason for the latest failed open.
        error = "'" + path + "' is not an audio file libsndfile reads: " + sf_strerror(nullptr);
        return nullptr;
    }
    AudioFileInfo fileInfo;
    // From here until the SndfileReader is made nothing owns file, so every early return has to
    // close it first.
    if (!containerOf(info.format, fileInfo.container)) {
        sf_close(file);
        error = "'" + path + "' is an audio file, but not WAV, AIFF or FLAC";
        return nullptr;
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(file);
        error = "'" + path + "' has " + std::to_string(info.channels) +
                " channels (mono and stereo are read)";
        return nullptr;
    }
    if (info.samplerate <= 0) {
        sf_close(file);
        error = "'" + path + "' has no usable sample rate";
        return nullptr;
    }
    fileInfo.channels = info.channels;
    fileInfo.sampleRate = info.samplerate;
    fileInfo.frames = (int64_t)info.frames;
    fileInfo.encoding = encodingOf(info.format);
    return std::make_unique<SndfileReader>(file, fileInfo);
}

std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path, AudioContainer container,
                                                 int channels, int sampleRate, std::string& error) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (container) {
        case AudioContainer::Wav:
            info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
            break;
        case AudioContainer::Aiff:
            info.format = SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
            break;
        case AudioContainer::Flac:
            info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
            break;
    }
    // Checked before sf_open, which empties an existing file when opened for writing. A
    // combination of channels, rate and format that cannot be written thus leaves an older file at
    // path as it was.
    if (!sf_format_check(&info)) {
        error = std::string("libsndfile cannot write ") + containerName(container) + " with " +
                std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot create '" + path + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    // Samples beyond full scale are clipped rather than wrapped when they
    // become integers (FLAC); float files keep them as they are.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::make_unique<SndfileWriter>(file);
}

const char* audioBackendDescription() {
    return "libsndfile: reads WAV (also extensible and RF64), AIFF and FLAC in any sample "
           "format it knows; writes 32-bit float WAV and AIFF, and 24-bit FLAC (FLAC holds no "
           "float samples)";
}

// True for every container because the switch in createAudioFile has a format for each; a
// particular channel count or rate can still be refused there.
bool audioBackendWrites(AudioContainer) {
    return true;
}
