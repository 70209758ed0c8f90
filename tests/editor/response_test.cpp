// The frequency-response curve: its scale, its frequency axis, what it
// follows, and its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "editor_fixture.h"
#include "engine/response_scale.h"

namespace {

using namespace editortest;

constexpr int kColumns = 180;

std::vector<int32_t> responseOf(MxAudio& audio, int count = kColumns) {
    std::vector<int32_t> heights((size_t)count, -12345);
    audio.engine().getResponse(heights.data(), count);
    return heights;
}

void setSmoothed(MxAudio& audio, float cutoff, float reso) {
    audio.engine().driver().smoothedCutoff.store(cutoff);
    audio.engine().driver().smoothedReso.store(reso);
}

// The column whose bin position is nearest to frequency hertz: column c
// reads 1.1 × 1.03^c bins of 93.75 Hz.
double columnOf(double hertz) {
    return std::log(hertz / (1.1 * 93.75)) / std::log(1.03);
}

// Where a cutoff position lies in Hz at the display's 48000 Hz.
double hertzOf(float position) {
    return (double)normalizedCutoff(position, 48000) * 48000.0;
}

// The first column, from the side given, whose height has left the flat
// 65 by more than about 3 dB.
int firstColumnBelowFlat(const std::vector<int32_t>& h, bool fromLeft) {
    for (int i = 0; i < (int)h.size(); ++i) {
        const int c = fromLeft ? i : (int)h.size() - 1 - i;
        if (h[(size_t)c] < 65 - 9) return c;
    }
    return -1;
}

TEST(Response, OffIsFlatAtHalfHeightInEveryColumn) {
    auto audio = makeAudio();
    audio->setParameter(kParamFiltType, 0.005f);
    for (int32_t h : responseOf(*audio, kMaxResponseColumns)) EXPECT_EQ(h, 65);
}

TEST(Response, WritesAtMostTheColumnsItsBinsCover) {
    auto audio = makeAudio();
    audio->setParameter(kParamFiltType, 0.005f);
    std::vector<int32_t> heights = responseOf(*audio, 300);
    for (int c = 0; c < kMaxResponseColumns; ++c) EXPECT_EQ(heights[(size_t)c], 65) << c;
    for (int c = kMaxResponseColumns; c < 300; ++c) EXPECT_EQ(heights[(size_t)c], -12345) << c;
    audio->engine().getResponse(heights.data(), 0);
    audio->engine().getResponse(heights.data(), -5);
    audio->engine().getResponse(nullptr, 10);
}

TEST(Response, TheTopOfTheRangeIsTheLastType) {
    auto audio = makeAudio();
    setSmoothed(*audio, 0.6f, 0.3f);
    audio->setParameter(kParamFiltType, 0.465f);  // "FM Square" chosen in the menu
    const auto fmSquare = responseOf(*audio);
    audio->setParameter(kParamFiltType, 1.0f);
    EXPECT_EQ(responseOf(*audio), fmSquare);
    audio->setParameter(kParamFiltType, 0.455f);  // "FM Saw"
    EXPECT_NE(responseOf(*audio), fmSquare);
}

// Cutoff and resonance come from the smoothing of the audio path, which
// only moves while audio is processed; the type is read directly.
TEST(Response, FollowsTheSmoothedValuesNotTheRawParameters) {
    auto audio = makeAudio();
    setSmoothed(*audio, 0.5f, 0.0f);
    const auto before = responseOf(*audio);
    audio->setParameter(kParamCutoff, 0.9f);
    audio->setParameter(kParamReso, 0.9f);
    EXPECT_EQ(responseOf(*audio), before);
    setSmoothed(*audio, 0.9f, 0.9f);
    const auto moved = responseOf(*audio);
    EXPECT_NE(moved, before);
    audio->setParameter(kParamFiltType, 0.085f);  // "HP 30dB", read at once
    EXPECT_NE(responseOf(*audio), moved);
}

TEST(Response, IsTheSameAtEveryHostRate) {
    auto audio = makeAudio();
    setSmoothed(*audio, 0.55f, 0.4f);
    const auto at44100 = responseOf(*audio);
    audio->setSampleRate(96000.0f);
    EXPECT_EQ(responseOf(*audio), at44100);
    audio->setSampleRate(8000.0f);
    EXPECT_EQ(responseOf(*audio), at44100);
}

TEST(Response, EachCallStartsFromSilence) {
    auto audio = makeAudio();
    audio->setParameter(kParamFiltType, 0.405f);  // "Delay": long memory
    setSmoothed(*audio, 0.3f, 0.7f);
    const auto first = responseOf(*audio);
    EXPECT_EQ(responseOf(*audio), first);
}

TEST(Response, NonFiniteSmoothedValuesDesignTheLowestSetting) {
    auto audio = makeAudio();
    setSmoothed(*audio, 0.0f, 0.0f);
    const auto lowest = responseOf(*audio);
    setSmoothed(*audio, NAN, NAN);
    EXPECT_EQ(responseOf(*audio), lowest);
    audio->setParameter(kParamFiltType, NAN);  // reads as "off"
    for (int32_t h : responseOf(*audio)) EXPECT_EQ(h, 65);
}

struct PassCase {
    float filtType;
    bool lowPass;
    float cutoff;
};

class CutoffOnTheAxis : public ::testing::TestWithParam<PassCase> {};

// The 30 dB low-pass is flat below its cutoff and falls above it, the
// high-pass the other way round, and the bend sits at the cutoff's column.
TEST_P(CutoffOnTheAxis, BendsWhereTheCutoffLies) {
    const PassCase c = GetParam();
    auto audio = makeAudio();
    audio->setParameter(kParamFiltType, c.filtType);
    setSmoothed(*audio, c.cutoff, 0.0f);
    const auto h = responseOf(*audio);
    const int cutoffColumn = (int)std::lround(columnOf(hertzOf(c.cutoff)));
    ASSERT_GT(cutoffColumn, 30);
    ASSERT_LT(cutoffColumn, kColumns - 30);
    const int passColumn = c.lowPass ? cutoffColumn - 30 : cutoffColumn + 30;
    const int stopColumn = c.lowPass ? cutoffColumn + 30 : cutoffColumn - 30;
    EXPECT_NEAR(h[(size_t)passColumn], 65, 3) << "pass band";
    EXPECT_LT(h[(size_t)stopColumn], 65 - 40) << "stop band";
    const int bend = firstColumnBelowFlat(h, c.lowPass);
    EXPECT_NEAR(bend, cutoffColumn, 6);
    // Monotonic into the stop band.
    for (int i = cutoffColumn; i != stopColumn; i += c.lowPass ? 1 : -1)
        EXPECT_GE(h[(size_t)i], h[(size_t)(i + (c.lowPass ? 1 : -1))]) << i;
}

INSTANTIATE_TEST_SUITE_P(Response, CutoffOnTheAxis,
                         ::testing::Values(PassCase{0.015f, true, 0.45f},
                                           PassCase{0.015f, true, 0.7f},
                                           PassCase{0.085f, false, 0.45f},
                                           PassCase{0.085f, false, 0.7f}));

TEST(ResponseScale, MagnitudesBecomeHeights) {
    EXPECT_EQ(responseHeightOf(390.625f), 65);              // gain 1
    EXPECT_EQ(responseHeightOf(390.625f * 2.0f), 65 + 16);  // +6 dB: 24 · ln 2 = 16.6
    EXPECT_EQ(responseHeightOf(0.0f), 0);
    EXPECT_EQ(responseHeightOf(-1.0f), 0);
    EXPECT_EQ(responseHeightOf(NAN), 0);
    EXPECT_GT(responseHeightOf(INFINITY), 130);
    EXPECT_LT(responseHeightOf(1e-30f), 0);
    EXPECT_LT(responseHeightOf(1.4e-45f), 0);  // the smallest magnitude there is
}

TEST(ResponseScale, ColumnsInterpolateBetweenNeighbouringBins) {
    std::vector<int32_t> bins(512, 0);
    for (int k = 0; k < 512; ++k) bins[(size_t)k] = 10 * k;
    std::vector<int32_t> columns(kMaxResponseColumns);
    sampleColumns(bins.data(), columns.data(), kMaxResponseColumns);
    float x = 1.1f;
    for (int c = 0; c < kMaxResponseColumns; ++c) {
        EXPECT_NEAR(columns[(size_t)c], 10.0f * x, 1.0f) << c;  // a straight line through the bins
        x *= 1.03f;
    }
    EXPECT_EQ(columns[0], 11);
    // Column 184 still reads below bin 255.
    EXPECT_LT(columns[184], 2550);
}

}  // namespace
