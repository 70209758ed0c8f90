/*
 * Names output formats for messages, picks a container's default sample format and gives the level
 * above which a format clips. Nothing here touches a file itself. The createAudioFile at the end
 * only fills in the default format and hands over to the back end's overload.
 */
#include "apps/render/audio_file.h"

#include <limits>

const char* containerName(AudioContainer container) {
    switch (container) {
        case AudioContainer::Wav:
            return "WAV";
        case AudioContainer::Aiff:
            return "AIFF";
        case AudioContainer::Flac:
            return "FLAC";
    }
    // Reached only by a value outside the enumerators; a literal rather than null keeps the string
    // building in outputFormatName valid.
    return "";
}

const char* sampleFormatName(SampleFormat format) {
    switch (format) {
        case SampleFormat::Pcm16:
            return "16-bit";
        case SampleFormat::Pcm24:
            return "24-bit";
        case SampleFormat::Pcm32:
            return "32-bit";
        case SampleFormat::Float32:
            return "32-bit float";
    }
    return "";
}

OutputFormat defaultOutputFormat(AudioContainer container) {
    OutputFormat format;
    format.container = container;
    // FLAC needs its own case, as the libsndfile back end refuses float samples for it.
    format.samples =
        container == AudioContainer::Flac ? SampleFormat::Pcm24 : SampleFormat::Float32;
    return format;
}

std::string outputFormatName(const OutputFormat& format) {
    return std::string(sampleFormatName(format.samples)) + " " + containerName(format.container);
}

float largestUnclippedSample(SampleFormat format) {
    // Integer files map full scale (1.0) to their largest value, which
    // stands for a hair less than 1; 1.0 itself counts as full scale.
    return format == SampleFormat::Float32 ? std::numeric_limits<float>::infinity() : 1.0f;
}

std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path, AudioContainer container,
                                                 int channels, int sampleRate, std::string& error) {
    return createAudioFile(path, defaultOutputFormat(container), channels, sampleRate, error);
}
