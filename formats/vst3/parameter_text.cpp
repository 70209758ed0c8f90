/*
 * Converts each parameter between three forms: the host's 0..1 value, the plain value and the text
 * shown. Type lists go through entry numbers, switches through a threshold at 0.5, and the rest
 * through the engine's float. Cutoff has no inverse formula here: typed frequencies are found by
 * searching the same display function that writes the text. Apart from the constant table there is
 * no shared state, so the calls need no order.
 */
#include "formats/vst3/parameter_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "editor/display_text.h"
#include "engine/parameter_table.h"
#include "formats/vst3/host_values.h"

namespace {

// Indexed by parameter number, so the rows must keep the engine's order. A step count is one less
// than the number of choices: a switch has 2 states and 1 step, a list of n names n - 1 steps.
constexpr ParameterFacts kFacts[kParamCount] = {
    {"Filter Type", "", kFilterTypeCount - 1, true, false},
    {"Cutoff", "Hz", 0, false, false},
    {"Resonance", "", 0, false, false},
    {"Distortion Type", "", kDistortionTypeCount - 1, true, false},
    {"Drive", "%", 0, false, false},
    {"Distortion After Filter", "", 1, false, false},
    {"Mix", "%", 0, false, false},
    {"Bypass", "", 1, false, false},
    {"Unused 1", "", 0, false, true},
    {"Unused 2", "", 0, false, true},
    {"Unused 3", "", 0, false, true},
    {"Unused 4", "", 0, false, true},
};

// The switches: on above 0.5, as the signal path reads them.
bool isSwitch(int index) {
    return index == kParamBypass || index == kParamDistRout;
}

// Written so that NaN fails the first comparison and becomes 0 instead of passing through.
float limited(float value) {
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

// Only for the two type parameters: each index other than the filter type reads the distortion
// names. entry must lie within that list, as nothing is checked here.
const char* entryName(int index, int entry) {
    return index == kParamFiltType ? filterTypeNames[entry] : distortionTypeNames[entry];
}

// Spreads the entries evenly over 0..1 with both ends used: in a list of five, entry 0 gives 0,
// entry 2 gives 2 / 4 = 0.5 and entry 4 gives 1.
double hostValueOfEntry(int index, int entry) {
    return entry / (double)(typeEntryCount(index) - 1);
}

// The loop ends at the shorter text, so the last comparison is what tells "Off" from "Offs": a
// zero against an 's' is no match. The casts are needed because tolower is undefined for negative
// char values.
bool sameTextIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    return *a == *b;
}

// Leading and trailing blanks and an optional unit after the number.
bool parseNumber(const char* text, const char* unit, double& number) {
    char* end = nullptr;
    number = std::strtod(text, &end);
    // Refuses text with no number at its start, and also "inf" and "nan", which strtod accepts.
    if (end == text || !std::isfinite(number)) return false;
    while (*end == ' ') ++end;
    size_t unitLength = std::strlen(unit);
    if (unitLength && std::strncmp(end, unit, unitLength) == 0) end += unitLength;
    while (*end == ' ') ++end;
    // Anything left over fails the whole text. With unit "Hz", "440 Hz" ends at the zero and
    // passes, while "440 kHz" stops at the 'k' and is refused.
    return *end == 0;
}

// Reads the number back from the editor's own display text, so the search below compares with
// exactly what the user sees, rounding included.
int cutoffHz(float value) {
    char text[256];
    formatCutoff(value, text);
    return std::atoi(text);
}

// The smallest value in 0..1 whose display reaches hz (the display grows
// with the value): what a musician typing a frequency gets.
float cutoffValueFor(double hz) {
    float low = 0.0f, high = 1.0f;
    if (hz <= cutoffHz(low)) return low;
    if (hz >= cutoffHz(high)) return high;
    // Halves the range while keeping cutoffHz(low) < hz <= cutoffHz(high), which the two returns
    // above establish; high is therefore the answer. If the display at 0.5 already reaches hz,
    // high becomes 0.5, otherwise low does.
    for (int step = 0; step < 40; ++step) {
        float middle = low + (high - low) * 0.5f;
        // No float is left between low and high, so further halving would change nothing.
        if (middle <= low || middle >= high) break;
        if (cutoffHz(middle) >= hz)
            high = middle;
        else
            low = middle;
    }
    return high;
}

// A switch's or a number's text (the types aside) as the engine's value.
bool continuousValueFromText(int index, const char* text, float& value) {
    double number = 0.0;
    if (isSwitch(index)) {
        if (sameTextIgnoringCase(text, "on"))
            value = 1.0f;
        else if (sameTextIgnoringCase(text, "off"))
            value = 0.0f;
        else
            return false;
        return true;
    }
    if (index == kParamCutoff) {
        if (!parseNumber(text, "Hz", number)) return false;
        value = cutoffValueFor(number);
        return true;
    }
    if (index == kParamDrive || index == kParamMix) {
        if (!parseNumber(text, "%", number)) return false;
        // A typed "50 %" becomes 0.5, and "150" is limited to 1.
        value = limited((float)(number / 100.0));
        return true;
    }
    if (!parseNumber(text, "", number)) return false;
    value = limited((float)number);
    return true;
}

}  // namespace

const ParameterFacts& parameterFacts(int index) {
    return kFacts[index];
}

void parameterValueText(int index, double hostValue, char* text, size_t size) {
    // With size 0 there is no room even for the closing zero. From here on text is a valid string,
    // empty for an unknown index.
    if (size == 0) return;
    text[0] = 0;
    if (index < 0 || index >= kParamCount) return;
    const float value = (float)hostValue;
    if (isTypeParameter(index)) {
        std::snprintf(text, size, "%s", entryName(index, typeEntryOfHostValue(index, hostValue)));
    } else if (isSwitch(index)) {
        std::snprintf(text, size, "%s", limited(value) > 0.5f ? "On" : "Off");
    } else if (index == kParamCutoff) {
        std::snprintf(text, size, "%d", cutoffHz(value));
    } else if (index == kParamReso) {
        char reso[256];
        formatReso(value, reso);
        std::snprintf(text, size, "%s", reso);
    } else if (index == kParamDrive || index == kParamMix) {
        std::snprintf(text, size, "%.1f", (double)value * 100.0);
    } else {
        std::snprintf(text, size, "%.3f", (double)value);
    }
}

bool parameterValueFromText(int index, const char* text, double& hostValue) {
    if (!text || index < 0 || index >= kParamCount) return false;
    while (*text == ' ') ++text;
    if (isTypeParameter(index)) {
        for (int entry = 0; entry < typeEntryCount(index); ++entry) {
            if (sameTextIgnoringCase(text, entryName(index, entry))) {
                hostValue = hostValueOfEntry(index, entry);
                return true;
            }
        }
        return false;
    }
    // Parsed into a local first, so a refused text leaves hostValue as it was.
    float value = 0.0f;
    if (!continuousValueFromText(index, text, value)) return false;
    hostValue = value;
    return true;
}

double parameterPlain(int index, double hostValue) {
    if (isTypeParameter(index)) return typeEntryOfHostValue(index, hostValue);
    const float value = (float)hostValue;
    if (isSwitch(index)) return limited(value) > 0.5f ? 1.0 : 0.0;
    return value;
}

double parameterFromPlain(int index, double plain) {
    // Infinity and NaN must go before the conversion to int below, which is undefined for them.
    if (!std::isfinite(plain)) return 0.0;
    if (isTypeParameter(index)) {
        const int last = typeEntryCount(index) - 1;
        // Rounds to the nearest entry, halves upward: 2.4 gives floor(2.9) = 2 and 2.5 gives 3.
        // The limits are applied while it is still a double, so a huge plain value can't overflow
        // the int.
        double entry = std::floor(plain + 0.5);
        if (entry < 0.0) entry = 0.0;
        if (entry > last) entry = last;
        return hostValueOfEntry(index, (int)entry);
    }
    if (isSwitch(index)) return plain > 0.5 ? 1.0 : 0.0;
    return limited((float)plain);
}
