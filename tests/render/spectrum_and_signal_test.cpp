// The demo's pictures: the spectrum drawn from a known signal, and the
// signal it is measured on.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/render/demo_signal.h"
#include "apps/render/spectrogram.h"
#include "apps/render/spectrum.h"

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

TEST(Spectrum, InputLineShowsInEveryColumnBesideOrUnderTheCurve) {
    // Noise (spread over every band) as the input, against silence and
    // against itself: the input's line must show in every column, two
    // pixels thick where the curve lies elsewhere, and still beside the
    // curve where the two are the same.
    std::vector<std::vector<float>> noise(2, std::vector<float>(48000));
    uint32_t state = 1;
    for (auto& channel : noise)
        for (float& sample : channel) {
            state = state * 1664525u + 1013904223u;
            sample = (float)((double)(state >> 8) / 8388608.0 - 1.0) * 0.3f;
        }
    std::vector<std::vector<float>> silence(2, std::vector<float>(48000, 0.0f));
    Spectrum input = averagedSpectrum(noise, 48000), quiet = averagedSpectrum(silence, 48000);
    struct Case {
        const Spectrum* output;
        int thickness;  // at least, of the input's colour in each column
        bool curveToo;
    };
    for (const Case& c : {Case{&quiet, 2, false}, Case{&input, 1, true}}) {
        RgbImage picture = drawSpectrum(*c.output, &input, 360, 140);
        for (int x = 0; x < 360; ++x) {
            int line = 0, curve = 0;
            for (int y = 0; y < 140; ++y) {
                line += picture.at(x, y) == kSpectrumReferenceColour;
                curve += picture.at(x, y) == kSpectrumCurveColour;
            }
            ASSERT_GE(line, c.thickness) << x;
            if (c.curveToo) {
                ASSERT_GE(curve, 1) << x;
            }
        }
    }
}

TEST(Spectrogram, ShowsWhenAndAtWhichFrequencyASineSounds) {
    const double rate = 44100;
    // Silence for the first second, then a half-scale 1 kHz sine for one.
    std::vector<std::vector<float>> signal(2, std::vector<float>(88200, 0.0f));
    for (size_t i = 44100; i < 88200; ++i)
        signal[0][i] = signal[1][i] =
            (float)(0.5 * std::sin(2 * 3.14159265358979 * 1000 * (double)i / rate));
    Spectrogram picture = measureSpectrogram(signal, rate, 100, 120);
    ASSERT_EQ(picture.levelDb.size(), 100u * 120u);
    // In the second half the loudest row is the one of 1 kHz, at about
    // -6 dB (up to the window's scalloping); the first half is silent.
    for (int column : {60, 75, 99}) {
        int loudest = 0;
        for (int row = 0; row < 120; ++row)
            if (picture.at(column, row) > picture.at(column, loudest)) loudest = row;
        EXPECT_NEAR(std::log(spectrogramRowFrequency(picture, loudest) / 1000), 0, 0.03) << column;
        EXPECT_NEAR(picture.at(column, loudest), -7, 2) << column;
        EXPECT_LT(picture.at(column, 10), -60) << "far above 1 kHz";
    }
    for (int column : {0, 20, 40})
        for (int row = 0; row < 120; ++row)
            ASSERT_EQ(picture.at(column, row), kSpectrumFloorDb) << column << " " << row;

    RgbImage image = drawSpectrogram(picture);
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 120);
    EXPECT_EQ(image.at(10, 60), spectrogramColour(kSpectrumFloorDb));
}

TEST(Spectrogram, ColourScaleBrightensWithLevelAndMatchesItsLegend) {
    auto brightness = [](uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF);
    };
    for (double db = kSpectrumFloorDb; db < 0; db += 4)
        EXPECT_LT(brightness(spectrogramColour(db)), brightness(spectrogramColour(db + 4))) << db;
    EXPECT_EQ(spectrogramColour(10), spectrogramColour(0));
    EXPECT_EQ(spectrogramColour(-300), spectrogramColour(kSpectrumFloorDb));
    RgbImage legend = drawSpectrogramLegend(12, 101);
    for (int y : {0, 20, 50, 100})
        EXPECT_EQ(legend.at(5, y), spectrogramColour(-(double)y)) << "1 dB a row";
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
