/*
 * Converts the twelve parameters between three forms: the host value, its text and its plain
 * value. The two type lists go through whole entry numbers, while the others pass as the engine's
 * float. Text work is left to the engine's readings; rounding, limiting and the on/off decision
 * happen here. Nothing is stored, so calls may come in any order.
 */
#include "formats/vst3/parameter_text.h"

#include <cmath>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/parameter_names.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"
#include "formats/vst3/host_values.h"

namespace {

// Row order is the parameter index, since parameterFacts indexes this table directly, without a
// range check. A list of n names has n - 1 steps.
constexpr ParameterFacts kFacts[kParamCount] = {
    {kParameterAliases[0].title, kFilterTypeCount - 1, true, false},
    {kParameterAliases[1].title, 0, false, false},
    {kParameterAliases[2].title, 0, false, false},
    {kParameterAliases[3].title, kDistortionTypeCount - 1, true, false},
    {kParameterAliases[4].title, 0, false, false},
    {kParameterAliases[5].title, 1, false, false},
    {kParameterAliases[6].title, 0, false, false},
    {kParameterAliases[7].title, 1, false, false},
    {kParameterAliases[8].title, 0, false, true},
    {kParameterAliases[9].title, 0, false, true},
    {kParameterAliases[10].title, 0, false, true},
    {kParameterAliases[11].title, 0, false, true},
};

// The switches: on above 0.5, as the signal path reads them.
bool isSwitch(int index) {
    return index == kParamBypass || index == kParamDistRout;
}

// NaN fails the first comparison and so becomes 0.
float limited(float value) {
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

// Entries spread evenly over 0..1: in a list of five, entry 3 is 3 / 4 = 0.75.
double hostValueOfEntry(int index, int entry) {
    return entry / (double)(typeEntryCount(index) - 1);
}

}  // namespace

const ParameterFacts& parameterFacts(int index) {
    return kFacts[index];
}

// The number without its unit: hosts show the unit of parameterFacts beside it.
void parameterValueText(int index, double hostValue, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    if (index < 0 || index >= kParamCount) return;
    if (isTypeParameter(index))
        readingNumber(index, typeEntryOfHostValue(index, hostValue), text, size);
    else
        readingNumber(index, (float)hostValue, text, size);
}

bool parameterValueFromText(int index, const char* text, double& hostValue) {
    double reading = 0.0;
    if (!readingFromText(index, text, reading)) return false;
    if (isTypeParameter(index))
        hostValue = hostValueOfEntry(index, (int)reading);
    else
        hostValue = (float)reading;
    return true;
}

double parameterPlain(int index, double hostValue) {
    if (isTypeParameter(index)) return typeEntryOfHostValue(index, hostValue);
    const float value = (float)hostValue;
    if (isSwitch(index)) return limited(value) > 0.5f ? 1.0 : 0.0;
    return value;
}

double parameterFromPlain(int index, double plain) {
    // NaN would slip through both limits below and reach the int cast, which is undefined for it.
    if (!std::isfinite(plain)) return 0.0;
    if (isTypeParameter(index)) {
        const int last = typeEntryCount(index) - 1;
        // Rounded and limited before the cast: in a list of five, 2.6 gives entry 3, and 9 gives
        // the last entry, 4.
        double entry = std::floor(plain + 0.5);
        if (entry < 0.0) entry = 0.0;
        if (entry > last) entry = last;
        return hostValueOfEntry(index, (int)entry);
    }
    if (isSwitch(index)) return plain > 0.5 ? 1.0 : 0.0;
    return limited((float)plain);
}
