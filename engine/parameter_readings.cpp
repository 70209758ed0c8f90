/*
 * Converts parameter values to display text and back, with the parameter's reading kind choosing
 * the conversion in both directions. Going out, readingText wraps readingNumber and appends the
 * unit; coming in, readingFromText lowers and trims the text once, then matches it against words,
 * list names or a number with a unit. The cutoff is the one reading without a direct inverse, so
 * its value is found by searching the display function itself. Nothing is kept between calls, and
 * the caller supplies the output buffers.
 */
#include "engine/parameter_readings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"
#include "engine/parameter_table.h"

namespace {

using Kind = ReadingKind;

bool isParameter(int index) {
    return index >= 0 && index < kParamCount;
}

int entryCount(int index) {
    switch (readingKindOf(index)) {
        case Kind::filterType:
            return kFilterTypeCount;
        case Kind::distortionType:
            return kDistortionTypeCount;
        default:
            // Zero for a parameter without a list makes typeEntryName refuse every entry and
            // entryFromName find nothing.
            return 0;
    }
}

double limited(double value) {
    if (!(value >= 0.0)) return 0.0;  // NaN too
    return value <= 1.0 ? value : 1.0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text in lower case without the blanks around it.
std::string trimmedLower(const char* text) {
    while (isBlank(*text)) ++text;
    std::string result;
    // The cast matters: tolower is undefined for negative values other than EOF, which a signed
    // char above 127 would become.
    for (; *text; ++text) result += (char)std::tolower((unsigned char)*text);
    while (!result.empty() && isBlank(result.back())) result.pop_back();
    return result;
}

// A finite number followed by nothing or, after optional blanks, by unit.
bool parseNumber(const std::string& text, const char* unit, double& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod also accepts "inf" and "nan" and returns infinity on overflow; the isfinite test
    // below refuses them. It writes number even when the parse fails, so callers pass a local and
    // not their result.
    number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(number)) return false;
    while (isBlank(*end)) ++end;
    // The whole remainder must equal the unit, which is given in lower case because text already
    // is: "440 hz" passes for "hz", "440 hz x" does not.
    return *end == 0 ||
           (unit && text.compare((size_t)(end - text.c_str()), std::string::npos, unit) == 0);
}

// The smallest value in 0..1 whose display reaches hertz: the display rises
// with the value, so halving the interval between two floats finds it.
double cutoffValueOf(double hertz) {
    float low = 0.0f;
    float high = 1.0f;
    if (hertz <= cutoffHertz(low)) return 0.0;
    if (hertz >= cutoffHertz(high)) return 1.0;
    // Throughout the loop the display at low is below hertz and the display at high reaches it, so
    // high is the answer when the interval can shrink no further.
    for (int step = 0; step < 40; ++step) {
        const float middle = (low + high) * 0.5f;
        // Between two neighbouring floats the midpoint rounds to one of them, and further halving
        // would change nothing.
        if (middle <= low || middle >= high) break;
        if (cutoffHertz(middle) >= hertz)
            high = middle;
        else
            low = middle;
    }
    return high;
}

// At most size − 1 characters of source and a zero (size > 0).
void copyText(const char* source, char* text, size_t size) {
    size_t length = 0;
    for (; length + 1 < size && source[length]; ++length) text[length] = source[length];
    text[length] = 0;
}

bool entryFromName(int index, const std::string& wanted, double& value) {
    for (int entry = 0; entry < entryCount(index); ++entry) {
        if (trimmedLower(typeEntryName(index, entry)) == wanted) {
            value = entry;
            return true;
        }
    }
    return false;
}

}  // namespace

int cutoffHertz(float value) {
    // At 0.5 the exponent is −3. An exact exponential would give 995 Hz, but fastExp approximates
    // and the display says 1013, so a logarithm would not lead back to the same value.
    const float exponent = (1.0f - value) * -6.0f;
    return truncToInt(fastExp((double)exponent) * 20000.0f);
}

void formatCutoff(float value, char* text) {
    std::snprintf(text, kReadingTextSize, "%d Hz", cutoffHertz(value));
}

void formatReso(float value, char* text) {
    std::snprintf(text, kReadingTextSize, "%.2f", (double)value);
}

const char* readingUnit(int index) {
    if (!isParameter(index)) return "";
    switch (readingKindOf(index)) {
        case Kind::cutoff:
            return "Hz";
        case Kind::percent:
            return "%";
        default:
            return "";
    }
}

const char* typeEntryName(int index, int entry) {
    if (!isParameter(index) || entry < 0 || entry >= entryCount(index)) return nullptr;
    return readingKindOf(index) == Kind::filterType ? filterTypeNames[entry]
                                                    : distortionTypeNames[entry];
}

void readingNumber(int index, double value, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    if (!isParameter(index)) return;
    switch (readingKindOf(index)) {
        case Kind::filterType:
        case Kind::distortionType: {
            const int last = entryCount(index) - 1;
            // The range is settled before the cast, since converting a NaN or an oversized double
            // to int is undefined. With last = 46, 12.9 gives entry 12 and 99 gives 46.
            const int entry = !(value >= 0.0) ? 0 : value >= last ? last : (int)value;
            copyText(typeEntryName(index, entry), text, size);
            return;
        }
        case Kind::onOff:
            copyText(value > 0.5 ? "on" : "off", text, size);
            return;
        case Kind::cutoff:
            std::snprintf(text, size, "%d", cutoffHertz((float)value));
            return;
        case Kind::resonance: {
            // formatReso assumes room for kReadingTextSize bytes, whatever size says, so it prints
            // into a local buffer and copyText cuts the result to fit.
            char shown[kReadingTextSize];
            formatReso((float)value, shown);
            copyText(shown, text, size);
            return;
        }
        case Kind::percent:
            std::snprintf(text, size, "%.1f", value * 100.0);
            return;
        case Kind::number:
            std::snprintf(text, size, "%.3f", value);
            return;
    }
}

void readingText(int index, double value, char* text, size_t size) {
    char number[kReadingTextSize];
    readingNumber(index, value, number, sizeof number);
    const char* unit = readingUnit(index);
    if (size == 0) return;
    // Without a unit the format uses only number and the extra argument is ignored. A percent
    // value of 0.5 becomes "50.0 %"; an index outside the parameters has both parts empty and
    // gives an empty text.
    std::snprintf(text, size, *unit ? "%s %s" : "%s", number, unit);
}

bool readingFromText(int index, const char* text, double& value) {
    if (!text || !isParameter(index)) return false;
    const std::string wanted = trimmedLower(text);
    double number = 0.0;
    switch (readingKindOf(index)) {
        case Kind::filterType:
        case Kind::distortionType:
            return entryFromName(index, wanted, value);
        case Kind::onOff:
            // These are compared as text, not as numbers, so "1.0" is refused.
            if (wanted == "on" || wanted == "1") {
                value = 1.0;
                return true;
            }
            if (wanted == "off" || wanted == "0") {
                value = 0.0;
                return true;
            }
            return false;
        case Kind::cutoff:
            // A bare number counts as Hz here. "2 khz" fails this test because its remainder is
            // "khz", then passes the next one and is searched as 2000 Hz.
            if (parseNumber(wanted, "hz", number)) {
                value = cutoffValueOf(number);
                return true;
            }
            if (parseNumber(wanted, "khz", number)) {
                value = cutoffValueOf(number * 1000.0);
                return true;
            }
            return false;
        case Kind::percent:
            if (!parseNumber(wanted, "%", number)) return false;
            // "25%" gives 0.25, while "150" ends at 1 and "-5" at 0 instead of being refused.
            value = limited(number / 100.0);
            return true;
        case Kind::resonance:
        case Kind::number:
            if (!parseNumber(wanted, nullptr, number)) return false;
            value = limited(number);
            return true;
    }
    return false;
}

ReadingKind readingKindOf(int index) {
    switch (index) {
        case kParamFiltType:
            return ReadingKind::filterType;
        case kParamDistType:
            return ReadingKind::distortionType;
        case kParamDistRout:
        case kParamBypass:
            return ReadingKind::onOff;
        case kParamCutoff:
            return ReadingKind::cutoff;
        case kParamReso:
            return ReadingKind::resonance;
        case kParamDrive:
        case kParamMix:
            return ReadingKind::percent;
        default:
            // Indices outside the parameters land here as well as the unused ones, so functions
            // that must reject them test isParameter before asking for the kind.
            return ReadingKind::number;
    }
}
