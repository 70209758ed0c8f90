/*
 * Runs one table of values and expected texts through the display formatter twice: straight
 * through floatToDisplayText, then through an effect instance as a host would ask for it. Both
 * tests fill the buffer with a marker byte first, so a write beyond the allowed length shows up as
 * a changed marker.
 */
#include "formats/vst2/float_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fake_host.h"

namespace {

struct DisplayCase {
    float value;
    const char* text;
};

// Digits are cut from the value as a double, never rounded, until the text
// is eight characters long.
const DisplayCase kDisplayCases[] = {
    {0.5f, "0.500000"},
    {1.0f, "1.000000"},
    {0.0f, "0.000000"},
    {0.015f, "0.014999"},  // the nearest float lies just below 0.015
    {127.0f / 128.0f, "0.992187"},
    {-0.5f, "-0.50000"},
    {12.345678f, "12.34567"},
    {-0.0f, "0.000000"},
    {1e-30f, "0.000000"},
    {-1e-30f, "-0.00000"},
    {1234567.0f, "1234567."},
    {99999992.0f, "99999992"},  // eight integer digits leave no room for the point
    {-9999999.0f, "-9999999"},
    {100000000.0f, "Huge!"},
    {-10000000.0f, "Huge!"},
    {1e30f, "Huge!"},
    {std::numeric_limits<float>::infinity(), "Huge!"},
    {-std::numeric_limits<float>::infinity(), "Huge!"},
    {std::numeric_limits<float>::quiet_NaN(), "Huge!"},
};

TEST(FloatDisplay, CutsDigitsToEightCharacters) {
    for (const DisplayCase& c : kDisplayCases) {
        char text[16];
        // A non-zero fill keeps leftover zero bytes from passing for the terminator. Eight
        // characters end at index 7 and the terminator takes index 8, so index 9 must keep its
        // marker.
        std::memset(text, 'x', sizeof text);
        floatToDisplayText(c.value, text, 8);
        EXPECT_STREQ(text, c.text) << "value " << c.value;
        EXPECT_EQ(text[9], 'x') << "wrote past the terminator for " << c.value;
    }
}

TEST(FloatDisplay, HostBufferGetsAtMostEightCharactersAndTheTerminator) {
    auto fx = makeEffect();
    for (const DisplayCase& c : kDisplayCases) {
        // The table holds negative, huge and NaN values, so its texts match only if the parameter
        // is stored as given, without clamping to 0..1.
        fx->setParameter(kParamCutoff, c.value);
        char buffer[kVstMaxParamStrLen + 4];
        std::memset(buffer, 'x', sizeof buffer);
        fx->dispatcher(effGetParamDisplay, kParamCutoff, 0, buffer, 0.0f);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[kVstMaxParamStrLen], 'x') << "value " << c.value;
    }
}

}  // namespace
