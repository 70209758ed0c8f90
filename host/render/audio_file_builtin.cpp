// The audio-file back end of builds without libsndfile: WAV only, through
// the built-in codec.
#include "host/render/audio_file.h"
#include "host/render/wav_file.h"

std::unique_ptr<AudioFileReader> openAudioFile(const std::string& path, std::string& error) {
    return openWavFile(path, error);
}

std::unique_ptr<AudioFileWriter> createAudioFile(const std::string& path, AudioContainer container,
                                                 int channels, int sampleRate, std::string& error) {
    // Refused before createWavFile runs, because that call is not told the container. Asking for
    // Flac sets error to "this build writes WAV files only, not FLAC" and path is not touched.
    if (container != AudioContainer::Wav) {
        error = std::string("this build writes WAV files only, not ") + containerName(container);
        return nullptr;
    }
    return createWavFile(path, channels, sampleRate, error);
}

const char* audioBackendDescription() {
    return "the built-in WAV codec (this build has no libsndfile): reads 16-, 24- and 32-bit PCM "
           "and 32-bit float WAV, writes 32-bit float WAV";
}

// Must agree with the test in createAudioFile, or callers would be promised a container that is
// then refused.
bool audioBackendWrites(AudioContainer container) {
    return container == AudioContainer::Wav;
}
