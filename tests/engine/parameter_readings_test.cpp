// The musician's readings of the twelve parameters, both ways: a table over
// every parameter's edge values, every list entry, the cutoff's every whole
// Hz, and the texts that name no value.
#include "engine/parameter_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/parameter_table.h"

namespace {

std::string textOf(int index, double value) {
    char text[kReadingTextSize];
    readingText(index, value, text, sizeof text);
    return text;
}

std::string numberOf(int index, double value) {
    char text[kReadingTextSize];
    readingNumber(index, value, text, sizeof text);
    return text;
}

// Each row goes from value to text and back. The last column is what the text can still tell, not
// the value put in: drive 0.5967 shows as 59.7 % and so returns as 0.597.
TEST(ParameterReadings, EdgeValuesReadBothWays) {
    struct Row {
        int index;
        double value;
        const char* text;  // with its unit
        double back;       // what the text reads back as
    };
    const float program0Cutoff = 0.5967f;  // the display's 1813 Hz
    // List values outside the list are held at its ends and NaN gives the first entry, so 47 reads
    // as entry 46 and -1 as entry 0. A switch is on only above 0.5, hence the pair 0.5 and 0.51.
    const Row rows[] = {
        {kParamFiltType, 0, "off", 0},
        {kParamFiltType, 1, "LP 30dB", 1},
        {kParamFiltType, 46, "FM Square", 46},
        {kParamFiltType, 47, "FM Square", 46},  // past the list: its last entry
        {kParamFiltType, -1, "off", 0},
        {kParamFiltType, NAN, "off", 0},
        {kParamDistType, 0, "off", 0},
        {kParamDistType, 8, "Pow2", 8},
        {kParamDistType, 9.5, "Pow2", 8},
        {kParamCutoff, 0, "50 Hz", 0},
        {kParamCutoff, 1, "20000 Hz", 1},
        {kParamReso, 0, "0.00", 0},
        {kParamReso, 0.7274f, "0.73", 0.73},
        {kParamReso, 1, "1.00", 1},
        {kParamDrive, 0, "0.0 %", 0},
        {kParamDrive, 0.5967f, "59.7 %", 0.597},
        {kParamMix, 1, "100.0 %", 1},
        {kParamDistRout, 0.5, "off", 0},  // the driver's threshold
        {kParamDistRout, 0.51, "on", 1},
        {kParamBypass, 0, "off", 0},
        {kParamBypass, 1, "on", 1},
        {8, 0.125, "0.125", 0.125},
        {11, 1, "1.000", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "parameter " << row.index << " value " << row.value);
        const std::string text = textOf(row.index, row.value);
        EXPECT_EQ(text, row.text);
        // No row expects -1, so a call that answered true without storing a value would fail the
        // comparison below.
        double back = -1;
        ASSERT_TRUE(readingFromText(row.index, text.c_str(), back));
        EXPECT_NEAR(back, row.back, 1e-9);
    }
    // The cutoff reads back to the smallest value that shows the same Hz.
    const std::string shown = textOf(kParamCutoff, program0Cutoff);
    EXPECT_EQ(shown, "1813 Hz");
    double back = -1;
    ASSERT_TRUE(readingFromText(kParamCutoff, shown.c_str(), back));
    // Neighbouring floats can show the same whole Hz. The value read back may lie below the one
    // displayed but not above it, and the next check makes sure it still shows 1813 Hz.
    EXPECT_LE(back, program0Cutoff);
    EXPECT_EQ(textOf(kParamCutoff, back), shown);
}

TEST(ParameterReadings, TheNumberIsTheTextWithoutItsUnit) {
    for (int index = 0; index < kParamCount; ++index) {
        const std::string unit = readingUnit(index);
        for (double value : {0.0, 0.25, 0.5967, 1.0}) {
            SCOPED_TRACE(testing::Message() << "parameter " << index << " value " << value);
            const std::string number = numberOf(index, value);
            EXPECT_EQ(textOf(index, value), unit.empty() ? number : number + " " + unit);
        }
    }
    EXPECT_STREQ(readingUnit(kParamCutoff), "Hz");
    EXPECT_STREQ(readingUnit(kParamDrive), "%");
    EXPECT_STREQ(readingUnit(kParamMix), "%");
    EXPECT_STREQ(readingUnit(kParamReso), "");
    EXPECT_STREQ(readingUnit(kParamCount), "");
    // The editor's cutoff display and the cutoff's reading are one text,
    // beyond the range too.
    for (int step = -64; step <= 4096 + 64; ++step) {
        // Dividing by 4096, a power of two, is exact in float, so the steps run evenly from
        // -0.015625 to 1.015625 and hit 0 and 1 exactly.
        const float value = (float)step / 4096.0f;
        char display[kReadingTextSize];
        formatCutoff(value, display);
        ASSERT_EQ(textOf(kParamCutoff, value), display) << value;
    }
}

TEST(ParameterReadings, EveryListEntryReadsBackByName) {
    const struct {
        int index;
        int count;
    } lists[] = {{kParamFiltType, kFilterTypeCount}, {kParamDistType, kDistortionTypeCount}};
    for (const auto& list : lists) {
        for (int entry = 0; entry < list.count; ++entry) {
            SCOPED_TRACE(testing::Message() << "parameter " << list.index << " entry " << entry);
            const char* name = typeEntryName(list.index, entry);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(textOf(list.index, entry), name);
            double back = -1;
            ASSERT_TRUE(readingFromText(list.index, name, back));
            // A name two entries share reads back as the first of them.
            EXPECT_LE(back, entry);
            // Together with the check above, this pins down a shared name: back may be an earlier
            // entry, but only one whose name is the same.
            EXPECT_STREQ(typeEntryName(list.index, (int)back), name);
        }
        EXPECT_EQ(typeEntryName(list.index, list.count), nullptr);
        EXPECT_EQ(typeEntryName(list.index, -1), nullptr);
    }
    EXPECT_STREQ(typeEntryName(kParamFiltType, 4), filterTypeNames[4]);
    EXPECT_STREQ(typeEntryName(kParamDistType, 4), distortionTypeNames[4]);
    EXPECT_EQ(typeEntryName(kParamCutoff, 0), nullptr);
}

TEST(ParameterReadings, EveryWholeHertzReadsAsTheFirstValueThatShowsIt) {
    // 51 is the first frequency with a value below it: 50 Hz belongs to value 0, where nextafter
    // towards 0 would return 0 again and the last check could not hold.
    for (int hertz = 51; hertz < 20000; ++hertz) {
        const std::string text = std::to_string(hertz) + " Hz";
        double value = -1;
        ASSERT_TRUE(readingFromText(kParamCutoff, text.c_str(), value)) << text;
        const float found = (float)value;
        // Casting to float and back must change nothing. Otherwise storing the value as a float
        // could move it under the threshold, and the text would show the Hz below.
        ASSERT_EQ((double)found, value) << "a float the engine stores";
        ASSERT_GE(cutoffHertz(found), hertz) << text;
        // The next float towards 0 must fall short of this Hz. With the check above, that puts the
        // step to this frequency exactly at found.
        ASSERT_LT(cutoffHertz(std::nextafter(found, 0.0f)), hertz) << text;
    }
}

TEST(ParameterReadings, LooseTextsAndRefusals) {
    struct Row {
        int index;
        const char* text;
        bool accepted;
        double value;  // checked where 0 or more
    };
    // Letter case and blanks around the text do not count, the unit may be left out, and a number
    // outside the range is held at its end: 150 % gives 1 and -5 % gives 0. A unit of another
    // parameter, trailing characters, inf and nan are refused. A row with -1 checks only that the
    // text is accepted.
    const Row rows[] = {
        {kParamFiltType, "  lp 12DB \t", true, 2},
        {kParamFiltType, "LP 13dB", false, 0},
        {kParamFiltType, "", false, 0},
        {kParamDistType, "LP 30dB", false, 0},
        {kParamDistType, "hard CLIP", true, 5},
        {kParamCutoff, "1 kHz", true, -1},
        {kParamCutoff, "1000HZ", true, -1},
        {kParamCutoff, "10 Hz", true, 0},
        {kParamCutoff, "99999 Hz", true, 1},
        {kParamCutoff, "1013", true, -1},
        {kParamCutoff, "abc", false, 0},
        {kParamCutoff, "50 %", false, 0},
        {kParamCutoff, "inf Hz", false, 0},
        {kParamDrive, "75", true, 0.75},
        {kParamDrive, " 75 % ", true, 0.75},
        {kParamDrive, "150 %", true, 1},
        {kParamDrive, "-5 %", true, 0},
        {kParamDrive, "x %", false, 0},
        {kParamDrive, "5 Hz", false, 0},
        {kParamMix, "50 % processed", false, 0},
        {kParamBypass, "ON", true, 1},
        {kParamBypass, "1", true, 1},
        {kParamDistRout, " Off ", true, 0},
        {kParamDistRout, "0", true, 0},
        {kParamBypass, "maybe", false, 0},
        {kParamBypass, "0.7", false, 0},
        {kParamReso, "-3", true, 0},
        {kParamReso, "0.25x", false, 0},
        {kParamReso, "nan", false, 0},
        {10, "2", true, 1},
        {kParamCount, "1", false, 0},
        {-1, "1", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "parameter " << row.index << " text '" << row.text << "'");
        // -2 is a value no row expects, and it differs from the -1 in the table, so a refused text
        // that still stored a result would be noticed.
        double value = -2;
        EXPECT_EQ(readingFromText(row.index, row.text, value), row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(value, -2) << "untouched";
        } else if (row.value >= 0) {
            EXPECT_EQ(value, row.value);
        }
    }
    // kHz and Hz name the same frequency.
    double kilo = -1, hertz = -2;
    ASSERT_TRUE(readingFromText(kParamCutoff, "1.5 kHz", kilo));
    ASSERT_TRUE(readingFromText(kParamCutoff, "1500", hertz));
    EXPECT_EQ(kilo, hertz);
    double value = 0;
    EXPECT_FALSE(readingFromText(kParamCutoff, nullptr, value));
}

TEST(ParameterReadings, TextsFitTheRoomGiven) {
    // Three characters and a terminator fit. The array starts without a terminator, so the string
    // comparisons rely on the call writing one in the last place.
    char text[4] = {'x', 'x', 'x', 'x'};
    readingText(kParamCutoff, 0.5, text, sizeof text);
    EXPECT_STREQ(text, "101");
    readingNumber(kParamFiltType, 4, text, sizeof text);
    EXPECT_STREQ(text, "LP ");
    // The calls above left another character here; setting it back to x makes a write with size 0
    // visible.
    text[0] = 'x';
    readingText(kParamCutoff, 0.5, text, 0);
    EXPECT_EQ(text[0], 'x') << "no room: nothing written";
    // An index outside the table gives an empty string, which still needs its terminator written;
    // the buffer begins with x, so leaving it alone would fail the check.
    readingText(kParamCount, 0.5, text, sizeof text);
    EXPECT_STREQ(text, "");
}

}  // namespace
