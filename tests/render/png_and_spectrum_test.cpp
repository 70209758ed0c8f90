// The demo's pictures: the PNG encoder's checksums and stream, and the
// spectrum drawn from a known signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/render/demo_signal.h"
#include "host/render/png_writer.h"
#include "host/render/spectrum.h"

#ifdef VORNAK_TEST_HAS_ZLIB
#include <zlib.h>
#endif

namespace {

uint32_t big32(const std::vector<uint8_t>& bytes, size_t at) {
    return ((uint32_t)bytes[at] << 24) | ((uint32_t)bytes[at + 1] << 16) |
           ((uint32_t)bytes[at + 2] << 8) | bytes[at + 3];
}

TEST(PngWriter, ChecksumsMatchTheirDefinitions) {
    const char* text = "123456789";
    EXPECT_EQ(crc32Of((const uint8_t*)text, 9), 0xCBF43926u);
    EXPECT_EQ(adler32Of((const uint8_t*)text, 9), 0x091E01DEu);
    EXPECT_EQ(adler32Of(nullptr, 0), 1u);
}

// Walks the chunks: each with a correct CRC, IHDR first, IEND last.
TEST(PngWriter, FileIsWellFormed) {
    RgbImage image(7, 3, 0x102030);
    image.set(2, 1, 0xFF0000);
    image.set(99, 1, 0xFFFFFF);  // outside: ignored
    std::vector<uint8_t> png = encodePng(image);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    std::vector<std::string> types;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t length = big32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        types.emplace_back((const char*)&png[at + 4], 4);
        EXPECT_EQ(big32(png, at + 8 + length), crc32Of(&png[at + 4], 4 + length)) << types.back();
        if (types.back() == "IHDR") {
            EXPECT_EQ(big32(png, at + 8), 7u);
            EXPECT_EQ(big32(png, at + 12), 3u);
            EXPECT_EQ(png[at + 16], 8);  // bit depth
            EXPECT_EQ(png[at + 17], 2);  // RGB
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

#ifdef VORNAK_TEST_HAS_ZLIB
// zlib inflates what the encoder wrote back to the bytes given: runs, row
// repeats, long matches and literals of every value.
TEST(PngWriter, CompressedStreamInflatesToTheData) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 256; ++i) data.push_back((uint8_t)i);
    data.insert(data.end(), 1000, 7);
    for (int row = 0; row < 40; ++row)
        for (int i = 0; i < 97; ++i) data.push_back((uint8_t)(i * 13 + (row % 3)));
    uint32_t state = 5;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1664525u + 1013904223u;
        data.push_back((uint8_t)(state >> 24));
    }
    for (std::vector<size_t> distances : {std::vector<size_t>{1}, {3, 97}, {3, 32768}, {}}) {
        std::vector<uint8_t> compressed = zlibCompress(data, distances);
        std::vector<uint8_t> back(data.size() + 16);
        uLongf length = (uLongf)back.size();
        ASSERT_EQ(uncompress(back.data(), &length, compressed.data(), (uLong)compressed.size()),
                  Z_OK);
        back.resize(length);
        EXPECT_EQ(back, data);
        if (!distances.empty() && distances[0] == 1) {
            EXPECT_LT(compressed.size(), data.size());
        }
    }
}
#endif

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
