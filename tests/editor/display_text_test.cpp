// The display texts and the reading and stepping of menu-like values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "formats/vst2/mx_audio.h"
#include "gui/param_display.h"

namespace {

std::string cutoffText(float v) {
    char text[CParamDisplay::kTextSize];
    formatCutoff(v, text);
    return text;
}

std::string resoText(float v) {
    char text[CParamDisplay::kTextSize];
    formatReso(v, text);
    return text;
}

TEST(DisplayText, CutoffReadsTheFastExponentialScale) {
    EXPECT_EQ(cutoffText(0.0f), "50 Hz");
    EXPECT_EQ(cutoffText(0.5f), "1013 Hz");
    EXPECT_EQ(cutoffText(1.0f), "20000 Hz");
    // Program 0's cutoff: the truncation of 1813.28.
    EXPECT_EQ(cutoffText(0.5967f), "1813 Hz");
}

TEST(DisplayText, CutoffOfValuesOutsideTheRangeIsStillAText) {
    EXPECT_EQ(cutoffText(NAN), "0 Hz");
    EXPECT_EQ(cutoffText(-1e30f), "0 Hz");
    EXPECT_EQ(cutoffText(1e30f), "2147483647 Hz");
}

TEST(DisplayText, ResonanceHasTwoDecimals) {
    EXPECT_EQ(resoText(0.0f), "0.00");
    EXPECT_EQ(resoText(0.5f), "0.50");
    EXPECT_EQ(resoText(1.0f), "1.00");
    EXPECT_EQ(resoText(0.5984f), "0.60");
}

TEST(MenuValues, NamedValuesSelectTheirEntries) {
    EXPECT_EQ(menuEntryOf(0.01f), 0);   // an arrow's value: "off"
    EXPECT_EQ(menuEntryOf(0.015f), 1);  // program 0's FiltType: "LP 30dB"
    EXPECT_EQ(menuEntryOf(0.47f), 46);  // the last arrow value: "FM Square"
    EXPECT_EQ(menuEntryOf(0.085f), 8);  // DistType "Pow2"
    EXPECT_EQ(menuEntryOf(0.0f), 0);    // truncation toward zero
}

// Both kinds of stored value select what the effect plays: menu values
// (i + 0.5) / 100 entry i, arrow values i / 100 entry i − 1.
TEST(MenuValues, MenuAndArrowValuesAgreeWithTheEffectsReading) {
    for (int i = 0; i < kFilterTypeCount; ++i) {
        const float menuValue = ((float)i + 0.5f) / 100.0f;
        EXPECT_EQ(menuEntryOf(menuValue), i) << i;
        EXPECT_EQ(menuEntryOf(menuValue), menuIndex(menuValue, kFilterTypeCount)) << i;
        if (i >= 1) {
            const float arrowValue = (float)i / 100.0f;
            EXPECT_EQ(menuEntryOf(arrowValue), i - 1) << i;
            EXPECT_EQ(menuEntryOf(arrowValue), menuIndex(arrowValue, kFilterTypeCount)) << i;
        }
    }
}

// What a host shows for a stored type: the entry it plays. Each menu value
// plays its own entry; values outside 0..1 read as the signal path limits
// them; a distortion type beyond the list plays as "off".
TEST(MenuValues, ThePlayedTypeIsWhatTheSignalPathRuns) {
    for (int i = 0; i < kFilterTypeCount; ++i) EXPECT_EQ(filterTypePlayed(menuValueOf(i)), i) << i;
    for (int i = 0; i < kDistortionTypeCount; ++i)
        EXPECT_EQ(distortionTypePlayed(menuValueOf(i)), i) << i;
    struct Case {
        float value;
        int filter, distortion;
    };
    const Case cases[] = {
        {0.02f, 1, 1},                 // an arrow value: the entry below it
        {0.5f, 46, 0},                 // past the distortion list: no distortion plays
        {0.09f, 8, 8},                 // the distortion list's last arrow value
        {1.0f, 46, 0}, {7.5f, 46, 0},  // limited to 1 first
        {-2.0f, 0, 0}, {std::nanf(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filterTypePlayed(c.value), c.filter) << c.value;
        EXPECT_EQ(distortionTypePlayed(c.value), c.distortion) << c.value;
    }
}

TEST(MenuValues, TypeStepsStayBetweenTheFirstAndTheLastEntry) {
    struct Case {
        float current, arrow;
        int entries;
        float expected;
    };
    const Case cases[] = {
        {0.005f, -1.0f, kFilterTypeCount, 0.02f},  // upper arrow at "off": "LP 30dB"
        {0.005f, 1.0f, kFilterTypeCount, 0.01f},   // lower arrow at "off": stays "off"
        {0.005f, 0.0f, kFilterTypeCount, 0.01f},   // release: the value again, limited
        {0.465f, -1.0f, kFilterTypeCount, 0.47f},  // upper arrow at "FM Square"
        {0.085f, -1.0f, kDistortionTypeCount, 0.09f}, {0.015f, 1.0f, kFilterTypeCount, 0.01f},
        {0.2f, -1.0f, kFilterTypeCount, 0.21f},       {5.0f, 0.0f, kFilterTypeCount, 0.47f},
        {-3.0f, 1.0f, kFilterTypeCount, 0.01f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(typeStepValue(c.current, c.arrow, c.entries), c.expected, 1e-6f)
            << c.current << " " << c.arrow;
    EXPECT_EQ(menuEntryOf(typeStepValue(0.005f, -1.0f, kFilterTypeCount)), 1);
    EXPECT_EQ(menuEntryOf(typeStepValue(0.465f, -1.0f, kFilterTypeCount)), 46);
    EXPECT_EQ(menuEntryOf(typeStepValue(0.085f, -1.0f, kDistortionTypeCount)), 8);
}

}  // namespace
