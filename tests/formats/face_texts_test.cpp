// The VST3 and CLAP faces read the same engine value as the same text (the
// VST3 host shows the unit beside the number), and a text either host
// takes reaches the engine as the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"
#include "formats/clap/clap_parameters.h"
#include "formats/vst3/host_values.h"
#include "formats/vst3/parameter_text.h"

namespace {

// The engine values a face can store: every menu entry's value and the type
// arrows' values, edges and values between; for the types and switches
// also values outside 0..1 and NaN, which both faces read as the signal
// path does. (A continuous value outside 0..1 the faces read differently:
// VST3 as the editor's display does, CLAP limited to its range.)
std::vector<float> engineValues(int index) {
    std::vector<float> values = {0.0f, 1.0f, 0.5f, 0.5967f, 0.7274f, 0.125f, 1e-7f, 0.99999994f};
    for (int k = 0; k < 100; ++k) {
        values.push_back(menuValueOf(k));
        values.push_back((float)(k + 1) / 100.0f);
    }
    for (int k = 0; k < 256; ++k) values.push_back((float)k / 256.0f + 0.0013f);
    if (isTypeParameter(index) || index == kParamBypass || index == kParamDistRout) {
        for (float outside : {-1.0f, 1.5f, 1e30f, NAN}) values.push_back(outside);
    }
    return values;
}

std::string vst3Text(int index, float engineValue) {
    char text[128];
    parameterValueText(index, hostValueOf(index, engineValue), text, sizeof text);
    const std::string unit = readingUnit(index);
    return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

std::string clapText(int index, float engineValue) {
    char text[128];
    EXPECT_TRUE(clapface::valueToText(
        (clap::Id)index, clapface::clapValueOf((clap::Id)index, engineValue), text, sizeof text));
    return text;
}

TEST(FaceTexts, OneEngineValueReadsAsOneText) {
    for (int index = 0; index < kParamCount; ++index) {
        for (float value : engineValues(index)) {
            SCOPED_TRACE(testing::Message() << "parameter " << index << " value " << value);
            const std::string clap = clapText(index, value);
            ASSERT_EQ(vst3Text(index, value), clap);
            char reading[kReadingTextSize];
            readingText(index, clapface::clapValueOf((clap::Id)index, value), reading,
                        sizeof reading);
            if (!isTypeParameter(index)) {
                EXPECT_EQ(clap, reading);
            }
        }
    }
}

TEST(FaceTexts, OneTextReachesTheEngineAsOneValue) {
    std::vector<std::string> texts = {"off",       " ON ",  "1",     "0",        "LP Moog", "pow2",
                                      "hard clip", "1 kHz", "440hz", "20000 Hz", "10",      "0.73",
                                      "59.7 %",    "150 %", "-3",    "0.125"};
    for (int index = 0; index < kParamCount; ++index) {
        for (float value : engineValues(index)) texts.push_back(clapText(index, value));
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::Message() << "parameter " << index << " text '" << text << "'");
            double hostValue = -1, clapValue = -1;
            const bool vst3Takes = parameterValueFromText(index, text.c_str(), hostValue);
            const bool clapTakes = clapface::textToValue((clap::Id)index, text.c_str(), clapValue);
            ASSERT_EQ(vst3Takes, clapTakes);
            if (!vst3Takes) continue;
            ASSERT_EQ(engineValueOf(index, hostValue),
                      clapface::engineValueOf((clap::Id)index, clapValue));
        }
    }
}

}  // namespace
