// The demo's pictures: the spectrum drawn from a known signal, and the
// signal it is measured on.
#include <gtest/gtest.h>

#include <cmath>

#include "host/render/demo_signal.h"
#include "host/render/spectrum.h"

namespace {

TEST(Spectrum, SineShowsAtItsFrequencyAndLevel) {
    const double rate = 48000;
    std::vector<std::vector<float>> sine(2, std::vector<float>(48000));
    for (size_t i = 0; i < sine[0].size(); ++i)
        sine[0][i] = sine[1][i] =
            (float)(0.5 * std::sin(2 * 3.14159265358979 * 1000 * (double)i / rate));
    Spectrum spectrum = averagedSpectrum(sine, rate);
    // Half scale: -6 dB at 1 kHz, less up to the window's scalloping (1 kHz
    // falls a third of the way between two bins), far below elsewhere.
    EXPECT_NEAR(spectrumLevelDb(spectrum, 1000, 1000), -6.02 - 0.75, 0.75);
    EXPECT_LT(spectrumLevelDb(spectrum, 3000, 3100), -60);
    EXPECT_LT(spectrumLevelDb(spectrum, 100, 110), -60);

    RgbImage picture = drawSpectrum(spectrum, nullptr, 360, 140);
    // The curve's highest point is the column of 1 kHz on the log axis.
    int peakColumn = -1, peakRow = 140;
    for (int x = 0; x < 360; ++x)
        for (int y = 0; y < 140; ++y)
            if (picture.at(x, y) == 0x5FD0FF && y < peakRow) {
                peakRow = y;
                peakColumn = x;
            }
    int expectedColumn = (int)std::lround(std::log(1000.0 / 20) / std::log(20000.0 / 20) * 359);
    EXPECT_NEAR(peakColumn, expectedColumn, 2);
    EXPECT_NEAR(peakRow, 6.02 / 100 * 139, 2);
}

TEST(Spectrum, SilenceAndNonFiniteSamplesStayOnTheFloor) {
    std::vector<std::vector<float>> bad(1, std::vector<float>(5000, 0.0f));
    bad[0][10] = std::nanf("");
    bad[0][11] = INFINITY;
    Spectrum spectrum = averagedSpectrum(bad, 44100);
    EXPECT_EQ(spectrumLevelDb(spectrum, 1000, 2000), kSpectrumFloorDb);
    // Shorter than one frame: padded, still drawn.
    std::vector<std::vector<float>> tiny(2, std::vector<float>(10, 0.1f));
    EXPECT_EQ(drawSpectrum(averagedSpectrum(tiny, 44100), nullptr).pixels.size(), 360u * 140u * 3u);
}

TEST(DemoSignal, HasItsLengthChannelsAndHeadroom) {
    auto signal = demoSignal(44100, 2.0);
    ASSERT_EQ(signal.size(), 2u);
    ASSERT_EQ(signal[0].size(), 88200u);
    double peak = 0, energy = 0;
    for (const auto& channel : signal)
        for (float s : channel) {
            peak = std::max(peak, (double)std::fabs(s));
            energy += (double)s * s;
        }
    EXPECT_LE(peak, 0.8);
    EXPECT_GT(energy / 176400, 1e-3);
    EXPECT_NE(signal[0], signal[1]) << "a stereo signal";
}

}  // namespace
