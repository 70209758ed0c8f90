// The averaged magnitude spectrum of a rendered signal and its picture: a
// log-frequency axis from 20 Hz to 20 kHz (or the Nyquist frequency), a
// dB axis from 0 down to -100 dB full scale, for the demo's index page.
#pragma once

#include <cstdint>
#include <vector>

#include "common/rgb_image.h"

struct Spectrum {
    double sampleRate = 0;
    // Power per FFT bin (0 .. size/2), averaged over frames and channels and
    // scaled so that a full-scale sine gives 1 (0 dB) at its bin.
    std::vector<double> power;
    int fftSize = 0;
};

// channels: the signal's channels, each the same length.
Spectrum averagedSpectrum(const std::vector<std::vector<float>>& channels, double sampleRate,
                          int fftSize = 4096);

// The spectrum's level in dB at frequency (interpolated between bins, the
// mean power where one step spans several bins: from frequency to nextFrequency).
double spectrumLevelDb(const Spectrum& spectrum, double frequency, double nextFrequency);

constexpr double kSpectrumLowHz = 20;
constexpr double kSpectrumFloorDb = -100;
constexpr uint32_t kSpectrumCurveColour = 0x5FD0FF;
constexpr uint32_t kSpectrumReferenceColour = 0xFF9A2E;

// The picture: the spectrum as a filled curve over a grid (decades and
// their multiples, every 20 dB), with reference drawn as a two-pixel line
// in its own colour when given (the curve stays on top where they meet).
// The axes' labels are the page's business.
RgbImage drawSpectrum(const Spectrum& spectrum, const Spectrum* reference, int width = 360,
                      int height = 140);

// The highest frequency of the picture's axis for a rate.
double spectrumHighHz(double sampleRate);
