// The audio-file back end of builds without libsndfile: WAV only, through
// the built-in codec.
#include "apps/render/audio_file.h"
#include "apps/render/wav_file.h"

std::unique_ptr<AudioFileReader> openAudioFile(const std::string& path, std::string& error) {
    // The codec supplies both the reader and the reason for a null.
    return openWavFile(path, error);
}

std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path,
                                                 const OutputFormat& format, int channels,
                                                 int sampleRate, std::string& error) {
    // Must come first: createWavFile is not told the container, so a FLAC request let through
    // would yield a WAV file under that path. The refusal's reason lands in error unchanged.
    if (!audioBackendWrites(format, error)) return nullptr;
    return createWavFile(path, format.samples, channels, sampleRate, error);
}

const char* audioBackendDescription() {
    return "the built-in WAV codec (this build has no libsndfile): reads 16-, 24- and 32-bit PCM "
           "and 32-bit float WAV, writes WAV with 16-, 24- or 32-bit PCM or 32-bit float samples";
}

bool audioBackendWrites(AudioContainer container) {
    return container == AudioContainer::Wav;
}

bool audioBackendWrites(const OutputFormat& format, std::string& reason) {
    if (format.container != AudioContainer::Wav) {
        reason = std::string("this build writes WAV files only, not ") +
                 containerName(format.container) + " (it has no libsndfile)";
        return false;
    }
    // The sample format is not looked at, since the codec writes all four, and reason stays as the
    // caller left it.
    return true;
}
