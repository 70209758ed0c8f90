// The demo page's texts: Vornak's settings read as its editor reads them,
// and the programs' groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/render/program_groups.h"
#include "apps/render/vornak_parameter_text.h"
#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"

namespace {

// These tests call the text and grouping functions directly, without running the tool. The cutoff
// and resonance texts are compared with what the engine's own format functions write for the same
// value, and the menu texts are tested with values built by menuValueOf. vornakParameterReadings
// takes a vector with one value per parameter and gives the readings the remaining checks look
// into, while isVornakPlugin decides from the id and the parameter names. The last test covers the
// sorting of program names into groups.
TEST(VornakParameterText, CutoffAndResonanceMatchTheEditorsDisplays) {
    // Every 1/4096 of the range and a little beyond it: the same text as
    // the editor's display draws.
    for (int step = -64; step <= 4096 + 64; ++step) {
        // Dividing by a power of two is exact in a float here. The steps run from -0.015625 to
        // 1.015625, so values outside 0 to 1 must match the editor's text too.
        float value = (float)step / 4096.0f;
        char editorText[256];
        formatCutoff(value, editorText);
        ASSERT_EQ(vornakCutoffText(value), editorText) << value;
    }
    // Fixed texts for the two ends: the loop alone would also pass if both functions changed in
    // the same way.
    EXPECT_EQ(vornakCutoffText(1.0f), "20000 Hz");
    EXPECT_EQ(vornakCutoffText(0.0f), "50 Hz");

    std::vector<float> values(kParamCount, 0.0f);
    for (float reso : {0.0f, 0.7274f, 0.005f, 1.0f}) {
        values[kParamReso] = reso;
        char editorText[256];
        formatReso(reso, editorText);
        // Reso is parameter 2, and the readings stand in parameter order.
        EXPECT_EQ(vornakParameterReadings(values)[2].text, editorText);
    }
}

TEST(VornakParameterText, TypeNamesAreTheMenuEntriesTheValuesSelect) {
    // One value is read against both menus. menuValueOf(4) is 4.5 / 100 = 0.045 and selects entry
    // 4, while 0.04 selects entry 3. Entry 46 exists only in the filter list and entry 47 in
    // neither, so the text falls back to the number.
    struct Case {
        float value;
        const char* filter;
        const char* distortion;
    };
    // (k + 0.5) / 100 stores entry k; k / 100 (the arrows' values) selects
    // entry k − 1; past the list the menu has no entry to show.
    for (const Case& c :
         {Case{menuValueOf(0), "off", "off"}, Case{menuValueOf(4), "LP Moog", "Presence"},
          Case{0.04f, "LP Analog", "Transistor"}, Case{menuValueOf(8), "HP 30dB", "Pow2"},
          Case{menuValueOf(46), "FM Square", "entry 46"},
          Case{menuValueOf(47), "entry 47", "entry 47"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vornakFilterTypeText(c.value), c.filter);
        EXPECT_EQ(vornakDistortionTypeText(c.value), c.distortion);
    }
}

TEST(VornakParameterText, ButtonsAndKnobsReadAsTheirStates) {
    // The switches change above 0.5, not at it, so 0.5 still reads as the first state. Percentages
    // are rounded to one decimal: 0.5967 is 59.67 % and reads "59.7 %".
    struct Case {
        ParameterIndex index;
        float value;
        const char* text;
    };
    // Routing and bypass switch where the processing driver does.
    for (const Case& c :
         {Case{kParamDistRout, 0.5f, "distortion before the filter"},
          Case{kParamDistRout, 0.51f, "distortion after the filter"},
          Case{kParamBypass, 0.5f, "off"}, Case{kParamBypass, 0.51f, "on"},
          Case{kParamDrive, 0.5967f, "59.7 %"}, Case{kParamDrive, 0.0f, "0.0 %"},
          Case{kParamMix, 0.38f, "38.0 % processed"}, Case{kParamMix, 1.0f, "100.0 % processed"}}) {
        std::vector<float> values(kParamCount, 0.0f);
        values[(size_t)c.index] = c.value;
        std::vector<ParameterReading> readings = vornakParameterReadings(values);
        // Asserted before the indexing below, which would read outside a shorter result.
        ASSERT_EQ(readings.size(), 8u) << "one per control";
        EXPECT_EQ(readings[(size_t)c.index].text, c.text) << readings[(size_t)c.index].name;
    }
    // One value too few gives no readings at all rather than a partial list.
    EXPECT_TRUE(vornakParameterReadings(std::vector<float>(kParamCount - 1, 0.0f)).empty());
}

TEST(VornakParameterText, RecognisesVornakByItsIdAndParameterNames) {
    std::vector<std::string> names(parameterNames, parameterNames + kParamCount);
    const std::string id = "VRNK";
    EXPECT_TRUE(isVornakPlugin(id, names));
    EXPECT_FALSE(isVornakPlugin("VRNL", names));
    std::vector<std::string> renamed = names;
    // The id still matches here; one different name is enough to refuse the plug-in, and so is a
    // list that is one name short.
    renamed[1] = "Freq";
    EXPECT_FALSE(isVornakPlugin(id, renamed));
    EXPECT_FALSE(isVornakPlugin(id, std::vector<std::string>(names.begin(), names.end() - 1)));
}

TEST(ProgramGroups, FollowTheFirstWordInOrderOfAppearance) {
    // "  LP late" joins the LP group although other groups began in between: leading spaces are
    // passed over, and a group keeps the place of its first member. Words without a known title,
    // such as "default" and "X", get an empty one.
    std::vector<ProgramGroup> groups = groupProgramsByFirstWord(
        {"LP 30dB", "LP Moog", "HP 12dB", "default", "  LP late", "FX Hiss", "X"});
    // The loop below indexes expected by the number of groups, so that number has to be right
    // first.
    ASSERT_EQ(groups.size(), 5u);
    struct Expected {
        const char* word;
        const char* title;
        std::vector<int> members;
    };
    const Expected expected[] = {{"LP", "Low-pass filters", {0, 1, 4}},
                                 {"HP", "High-pass filters", {2}},
                                 {"default", "", {3}},
                                 {"FX", "Effects", {5}},
                                 {"X", "", {6}}};
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].word, expected[i].word);
        EXPECT_EQ(groups[i].title, expected[i].title);
        EXPECT_EQ(groups[i].members, expected[i].members);
    }
    // A name without a word gives an empty string.
    EXPECT_EQ(firstWordOf(""), "");
    EXPECT_EQ(firstWordOf("   "), "");
}

}  // namespace
