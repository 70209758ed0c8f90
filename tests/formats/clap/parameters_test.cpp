// The twelve parameters as a CLAP host sees them: their descriptions, and
// their texts both ways, a table for every parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/menu_values.h"
#include "formats/clap/clap_parameters.h"

namespace {

using namespace clapface;

// Pins the functions that translate between host and engine: one describes a parameter by id, two
// turn values into text and back, and two convert between a host's double and the engine's float.
// The calls need no plug-in instance and share no state, so the tests can run in any order. Ids 0
// and 3 are menus whose host values are entry numbers; the other ids tested run from 0 to 1. Ids
// up to 11 are answered and 12 is the first one refused.
TEST(ClapParameters, DescriptionsFollowTheParameterKinds) {
    struct Row {
        uint32_t id;
        const char* name;
        const char* module;
        uint32_t flags;
        double max;
    };
    const uint32_t automatable = clap::kParamIsAutomatable;
    // Flags are compared as a whole further down, so a missing flag and an extra one both fail.
    const uint32_t enumerated = automatable | clap::kParamIsStepped | clap::kParamIsEnum;
    // A menu's max is its last entry counted from 0, so 46 means 47 entries. Ids 8 and 11 are the
    // two ends of the unused range: still described, but hidden and not automatable.
    const Row rows[] = {
        {0, "FiltType", "Filter", enumerated, 46},
        {1, "Cutoff", "Filter", automatable, 1},
        {2, "Reso", "Filter", automatable, 1},
        {3, "DistType", "Distortion", enumerated, 8},
        {4, "Drive", "Distortion", automatable, 1},
        {5, "DistRout", "Distortion", automatable | clap::kParamIsStepped, 1},
        {6, "Mix", "Output", automatable, 1},
        {7, "Bypass", "Output", automatable | clap::kParamIsStepped | clap::kParamIsBypass, 1},
        {8, "-", "Unused", clap::kParamIsHidden, 1},
        {11, "-", "Unused", clap::kParamIsHidden, 1},
    };
    for (const Row& row : rows) {
        clap::ParamInfo info{};
        ASSERT_TRUE(parameterInfo(row.id, info));
        EXPECT_EQ(info.id, row.id);
        EXPECT_STREQ(info.name, row.name);
        EXPECT_STREQ(info.module, row.module);
        EXPECT_EQ(info.flags, row.flags) << row.name;
        EXPECT_EQ(info.minValue, 0.0);
        EXPECT_EQ(info.maxValue, row.max);
        // The default is only held to its range; no row fixes its exact value.
        EXPECT_GE(info.defaultValue, info.minValue);
        EXPECT_LE(info.defaultValue, info.maxValue);
    }
    clap::ParamInfo info{};
    EXPECT_FALSE(parameterInfo(12, info));
    EXPECT_FALSE(parameterInfo(clap::kInvalidId, info));
}

TEST(ClapParameters, TextsBothWays) {
    struct Row {
        uint32_t id;
        double value;
        const char* text;  // what the value shows
        double back;       // what the text reads back as
    };
    // Kept out of the table because the test fixes no text for the middle of the Cutoff range,
    // only that the text is stable.
    const double cutoffHalf = 0.5;
    const Row rows[] = {
        {0, 0, "off", 0},         {0, 1, "LP 30dB", 1},    {0, 46, "FM Square", 46},
        {3, 0, "off", 0},         {1, 0, "50 Hz", 0},      {1, 1, "20000 Hz", 1},
        {2, 0.6, "0.60", 0.6},    {4, 0.5, "50.0 %", 0.5}, {6, 1, "100.0 %", 1},
        {5, 0, "off", 0},         {5, 1, "on", 1},         {7, 1, "on", 1},
        {9, 0.25, "0.250", 0.25},
    };
    for (const Row& row : rows) {
        char text[64];
        ASSERT_TRUE(valueToText(row.id, row.value, text, sizeof text)) << row.id;
        EXPECT_STREQ(text, row.text) << row.id;
        // -1 lies outside every row's range, so a call that returns true without writing a value
        // fails the comparison.
        double back = -1;
        ASSERT_TRUE(textToValue(row.id, text, back)) << text;
        EXPECT_NEAR(back, row.back, 1e-6) << text;
    }
    // The cutoff's text reads back to a value that shows the same text.
    char text[64];
    ASSERT_TRUE(valueToText(1, cutoffHalf, text, sizeof text));
    double back = -1;
    ASSERT_TRUE(textToValue(1, text, back));
    char again[64];
    ASSERT_TRUE(valueToText(1, back, again, sizeof again));
    // Texts are compared, not numbers: the digits shown may round the value, so reading them need
    // not give exactly 0.5.
    EXPECT_STREQ(again, text);
}

TEST(ClapParameters, EveryTypeNameReadsBackToItsEntry) {
    // The limits 46 and 8 repeat the max values of the descriptions test and have to change with
    // them.
    for (int entry = 0; entry <= 46; ++entry) {
        char text[64];
        ASSERT_TRUE(valueToText(0, entry, text, sizeof text));
        double back = -1;
        ASSERT_TRUE(textToValue(0, text, back)) << text;
        // Names that two entries share read back as the first.
        char shown[64];
        ASSERT_TRUE(valueToText(0, back, shown, sizeof shown));
        EXPECT_STREQ(shown, text);
    }
    for (int entry = 0; entry <= 8; ++entry) {
        char text[64];
        ASSERT_TRUE(valueToText(3, entry, text, sizeof text));
        double back = -1;
        ASSERT_TRUE(textToValue(3, text, back)) << text;
        // Here the entry itself must come back, so two distortion types may not share a name.
        EXPECT_EQ(back, entry);
    }
}

TEST(ClapParameters, LooseTextsAndRefusals) {
    struct Row {
        uint32_t id;
        const char* text;
        bool accepted;
        // A negative number means the text is accepted but its value is not checked, as for "1
        // kHz".
        double value;
    };
    // Case and surrounding spaces do not matter for names. Numbers out of range are limited, not
    // refused: "10 Hz" gives 0, "99999 Hz" gives 1 and "150 %" gives 1. A bare "75" counts as
    // percent and gives 0.75, while "nan" is refused.
    const Row rows[] = {
        {0, "  lp 12DB ", true, 2}, {0, "LP 13dB", false, 0}, {1, "1 kHz", true, -1},
        {1, "abc", false, 0},       {1, "10 Hz", true, 0},    {1, "99999 Hz", true, 1},
        {4, "75", true, 0.75},      {4, "150 %", true, 1},    {4, "x %", false, 0},
        {7, "ON", true, 1},         {7, "maybe", false, 0},   {2, "-3", true, 0},
        {12, "1", false, 0},        {2, "nan", false, 0},
    };
    for (const Row& row : rows) {
        double value = -2;
        EXPECT_EQ(textToValue(row.id, row.text, value), row.accepted) << row.text;
        if (row.accepted && row.value >= 0) {
            EXPECT_NEAR(value, row.value, 1e-9) << row.text;
        }
    }
    double value = 0;
    EXPECT_FALSE(textToValue(1, nullptr, value));
    char text[4];
    EXPECT_FALSE(valueToText(1, 0.5, text, 0));
    EXPECT_FALSE(valueToText(12, 0.5, text, sizeof text));
    // Too little room is no failure: four bytes take three characters and the terminator, and the
    // call still returns true. Only a size of 0 is refused.
    ASSERT_TRUE(valueToText(1, 0.5, text, sizeof text));  // cut to the room given
    EXPECT_EQ(std::string(text).size(), 3u);
}

TEST(ClapParameters, ValuesTravelBetweenHostAndEngine) {
    // Continuous parameters carry the engine's float itself.
    for (float v : {0.0f, 0.1234567f, 0.5967f, 1.0f})
        for (uint32_t id : {1u, 2u, 4u, 6u, 8u}) {
            // Exact equality holds because a float widened to double and narrowed again loses
            // nothing. Id 8 shows that an unused slot carries its value too.
            EXPECT_EQ(engineValueOf(id, clapValueOf(id, v)), v);
        }
    // Menus store entries as the editor's menus do, and show what they show.
    EXPECT_EQ(engineValueOf(0, 10), menuValueOf(10));
    // The fraction is dropped, not rounded: 10.9 stays entry 10.
    EXPECT_EQ(engineValueOf(0, 10.9), menuValueOf(10));
    EXPECT_EQ(clapValueOf(0, 0.02f), 1.0);  // a type arrow's value
    EXPECT_EQ(clapValueOf(0, 0.9f), 46.0);  // past the list: the last entry
    EXPECT_EQ(clapValueOf(3, -1.0f), 0.0);
    EXPECT_EQ(clapValueOf(3, std::nanf("")), 0.0);
    // Out of range and NaN from the host are limited.
    EXPECT_EQ(engineValueOf(0, 1000), menuValueOf(46));
    EXPECT_EQ(engineValueOf(1, -5), 0.0f);
    EXPECT_EQ(engineValueOf(1, std::nan("")), 0.0f);
    EXPECT_EQ(engineValueOf(7, 1), 1.0f);
    // The switch turns on only above one half; exactly 0.5 is still off.
    EXPECT_EQ(clapValueOf(7, 0.51f), 1.0);
    EXPECT_EQ(clapValueOf(7, 0.5f), 0.0);
}

}  // namespace
