/*
 * Converts parameter values between host and engine. Plain parameters are only limited to 0..1,
 * while type parameters pass through an entry number in both directions.
 */
#include "formats/vst3/host_values.h"

#include <cmath>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/menu_values.h"
#include "engine/parameter_table.h"

namespace {

double limitedUnit(double value) {
    return value >= 0.0 ? (value <= 1.0 ? value : 1.0) : 0.0;
}

}  // namespace

bool isTypeParameter(int index) {
    return index == kParamFiltType || index == kParamDistType;
}

int typeEntryCount(int index) {
    if (index == kParamFiltType) return kFilterTypeCount;
    if (index == kParamDistType) return kDistortionTypeCount;
    return 0;
}

int typeEntryOfHostValue(int index, double hostValue) {
    const int stepCount = typeEntryCount(index) - 1;
    // An index that is no type list has count 0, so stepCount is -1 and the answer is entry 0.
    if (stepCount <= 0) return 0;
    // With 9 entries, 0.5 gives floor(4.5) = 4, and 1.0 gives 9, which the next line cuts to 8.
    const double entry = std::floor(limitedUnit(hostValue) * (stepCount + 1));
    return entry < stepCount ? (int)entry : stepCount;
}

int typeEntryOfEngineValue(int index, float engineValue) {
    if (index == kParamFiltType) return filterTypePlayed(engineValue);
    if (index == kParamDistType) return distortionTypePlayed(engineValue);
    return 0;
}

double hostValueOf(int index, float engineValue) {
    if (!isTypeParameter(index)) return limitedUnit(engineValue);
    // Entry 4 of 9 gives 4 / 8 = 0.5, which typeEntryOfHostValue turns back into 4.
    return typeEntryOfEngineValue(index, engineValue) / (double)(typeEntryCount(index) - 1);
}

float engineValueOf(int index, double hostValue) {
    if (!isTypeParameter(index)) return (float)limitedUnit(hostValue);
    return menuValueOf(typeEntryOfHostValue(index, hostValue));
}
