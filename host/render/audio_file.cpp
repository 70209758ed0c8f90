/*
 * Gives the container name used in messages; a value outside the enum yields an empty string.
 */
#include "host/render/audio_file.h"

const char* containerName(AudioContainer container) {
    switch (container) {
        case AudioContainer::Wav:
            return "WAV";
        case AudioContainer::Aiff:
            return "AIFF";
        case AudioContainer::Flac:
            return "FLAC";
    }
    return "";
}
