// The audio-file back end on libsndfile: WAV (plain, extensible and RF64),
// AIFF and FLAC in any sample encoding libsndfile reads; output as 16-,
// 24- or 32-bit PCM or 32-bit float (FLAC: 16 or 24 bits).
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "apps/render/audio_file.h"
#include "apps/render/audio_header.h"
#include "apps/render/wav_file.h"

namespace {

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

class SndfileReader : public AudioFileReader {
public:
    SndfileReader(SNDFILE* openFile, const AudioFileInfo& info) : file(openFile) {
        fileInfo = info;
    }
    ~SndfileReader() override { sf_close(file); }

    int64_t read(float* samples, int64_t frames) override {
        sf_count_t got = sf_readf_float(file, samples, (sf_count_t)frames);
        // A FLAC stream cut short delivers its frames up to the damage,
        // then fails ("flac decoder lost sync"): what came is kept, the
        // next read answers the error.
        if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) {
            if (got > 0 && !failed) {
                failed = true;
                return (int64_t)got;
            }
            lastError = sf_strerror(file);
            // libsndfile's texts begin "Error : ", which the message has said.
            if (lastError.rfind("Error : ", 0) == 0) lastError.erase(0, 8);
            return -1;
        }
        return (int64_t)got;
    }

    std::string readError() const override { return lastError; }

private:
    SNDFILE* file;
    bool failed = false;
    std::string lastError;
};

class SndfileWriter : public AudioFileWriter {
public:
    explicit SndfileWriter(SNDFILE* openFile) : file(openFile) {}
    ~SndfileWriter() override {
        if (file) sf_close(file);
    }

    bool write(const float* samples, int64_t frames) override {
        return file && sf_writef_float(file, samples, (sf_count_t)frames) == frames;
    }

    bool finish(std::string& error) override {
        if (!file) {
            error = "the file is already closed";
            return false;
        }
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

    // libsndfile says "SF_INFO struct incomplete" for a WAV file whose rate
    // is 0 and takes 1 Hz for such an AIFF file; the header says what it is.
    std::optional<AudioHeaderFacts> header = readAudioHeaderFacts(path);
    if (header && header->sampleRate && !(*header->sampleRate >= 1)) {
        error = "'" + path +
                "' is not an audio file that can be rendered: its header gives a "
                "sample rate of " +
                std::to_string((long long)*header->sampleRate);
        return nullptr;
    }

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "'" + path + "' is not an audio file libsndfile reads: " + sf_strerror(nullptr);
        return nullptr;
    }
    AudioFileInfo fileInfo;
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
    // For WAV and AIFF libsndfile counts the frames the file holds; the
    // header's claim comes from the header. A FLAC header's count is all
    // there is until the stream is decoded.
    if (fileInfo.container == AudioContainer::Flac)
        fileInfo.declaredFrames = fileInfo.frames;
    else if (header && header->declaredFrames)
        fileInfo.declaredFrames = std::max(*header->declaredFrames, fileInfo.frames);
    else
        fileInfo.declaredFrames = header ? -1 : fileInfo.frames;
    fileInfo.encoding = encodingOf(info.format);
    return std::make_unique<SndfileReader>(file, fileInfo);
}

std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path,
                                                 const OutputFormat& format, int channels,
                                                 int sampleRate, std::string& error) {
    if (!audioBackendWrites(format, error)) return nullptr;
    // WAV files come from the built-in codec, as in the builds without
    // libsndfile: its float files carry the 18-byte format chunk and the
    // fact chunk a non-PCM WAV needs (libsndfile's 16-byte one makes sox
    // warn), no time-stamped PEAK chunk, and both builds write the same bytes.
    if (format.container == AudioContainer::Wav)
        return createWavFile(path, format.samples, channels, sampleRate, error);
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (format.container) {
        case AudioContainer::Wav:
            info.format = SF_FORMAT_WAV;
            break;
        case AudioContainer::Aiff:
            info.format = SF_FORMAT_AIFF;
            break;
        case AudioContainer::Flac:
            info.format = SF_FORMAT_FLAC;
            break;
    }
    switch (format.samples) {
        case SampleFormat::Pcm16:
            info.format |= SF_FORMAT_PCM_16;
            break;
        case SampleFormat::Pcm24:
            info.format |= SF_FORMAT_PCM_24;
            break;
        case SampleFormat::Pcm32:
            info.format |= SF_FORMAT_PCM_32;
            break;
        case SampleFormat::Float32:
            info.format |= SF_FORMAT_FLOAT;
            break;
    }
    if (!sf_format_check(&info)) {
        error = "libsndfile cannot write " + outputFormatName(format) + " with " +
                std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot create '" + path + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    // Samples beyond full scale are clipped rather than wrapped when they
    // become integers; float files keep them as they are.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A float AIFF would get a PEAK chunk holding the time of writing: two
    // renders of the same sound would differ.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return std::make_unique<SndfileWriter>(file);
}

const char* audioBackendDescription() {
    return "libsndfile: reads WAV (also extensible and RF64), AIFF and FLAC in any sample "
           "format it knows; writes WAV and AIFF with 16-, 24- or 32-bit PCM or 32-bit float "
           "samples, and FLAC with 16- or 24-bit samples (FLAC holds no float samples)";
}

bool audioBackendWrites(AudioContainer) {
    return true;
}

bool audioBackendWrites(const OutputFormat& format, std::string& reason) {
    if (format.container == AudioContainer::Flac && format.samples != SampleFormat::Pcm16 &&
        format.samples != SampleFormat::Pcm24) {
        reason = std::string("FLAC holds 16- or 24-bit samples, not ") +
                 sampleFormatName(format.samples);
        return false;
    }
    return true;
}
