// What the header of a WAV (RIFF or RF64) or AIFF file says about its
// length and sample rate, read directly. libsndfile reports the frames a
// file really holds, so a file cut short would pass unnoticed, and it
// refuses a sample rate of 0 without saying so; this tells both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AudioHeaderFacts {
    // The frames the data chunk (WAV) or the COMM chunk (AIFF) claims;
    // unset when the header leaves the length open (0xFFFFFFFF).
    std::optional<int64_t> declaredFrames;
    std::optional<double> sampleRate;
};

// Unset for a file that is neither WAV nor AIFF or whose header cannot be
// followed far enough; the reader's own checks then speak for it.
std::optional<AudioHeaderFacts> readAudioHeaderFacts(const std::string& path);
