#include "formats/clap/clap_parameters.h"

#include <cstdio>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"

namespace clapface {

namespace {

using Kind = ReadingKind;

Kind kindOf(clap::Id id) {
    return readingKindOf(id < (clap::Id)kParamCount ? (int)id : -1);
}

// Type lists end at their count minus 1, the last valid index. For an on/off parameter 1.0 is the
// second of two steps, for the rest the top of the range.
double maximumOf(clap::Id id) {
    switch (kindOf(id)) {
        case Kind::filterType:
            return kFilterTypeCount - 1;
        case Kind::distortionType:
            return kDistortionTypeCount - 1;
        default:
            return 1.0;
    }
}

bool isStepped(clap::Id id) {
    const Kind kind = kindOf(id);
    return kind == Kind::filterType || kind == Kind::distortionType || kind == Kind::onOff;
}

const char* moduleOf(clap::Id id) {
    switch (id) {
        case kParamFiltType:
        case kParamCutoff:
        case kParamReso:
            return "Filter";
        case kParamDistType:
        case kParamDrive:
        case kParamDistRout:
            return "Distortion";
        case kParamMix:
        case kParamBypass:
            return "Output";
        default:
            return "Unused";
    }
}

double limited(clap::Id id, double value) {
    // The comparison is negated because every comparison with NaN is false: written as value < 0.0
    // it would let NaN through to the integer cast in stepOf.
    if (!(value >= 0.0)) return 0.0;  // NaN too
    const double maximum = maximumOf(id);
    return value <= maximum ? value : maximum;
}

// A stepped value's step: truncated, as the interface converts it.
int stepOf(clap::Id id, double value) {
    // 2.9 gives step 2, and an on/off value of 0.99 gives 0, so only 1.0 or more switches on.
    // Limiting first keeps the cast in range.
    return (int)limited(id, value);
}

// The value as the engine's readings take it: a list's entry, a switch's
// step, the others' value in range.
double readingValueOf(clap::Id id, double value) {
    return isStepped(id) ? stepOf(id, value) : limited(id, value);
}

}  // namespace

bool isParameterId(clap::Id id) {
    return id < (clap::Id)kParamCount;
}

bool parameterInfo(uint32_t index, clap::ParamInfo& info) {
    if (!isParameterId(index)) return false;
    info = {};
    info.id = index;
    info.cookie = nullptr;
    const Kind kind = kindOf(index);
    if (kind == Kind::number) {
        info.flags = clap::kParamIsHidden;
    } else {
        info.flags = clap::kParamIsAutomatable;
        if (isStepped(index)) info.flags |= clap::kParamIsStepped;
        if (kind == Kind::filterType || kind == Kind::distortionType)
            info.flags |= clap::kParamIsEnum;
        if (index == kParamBypass) info.flags |= clap::kParamIsBypass;
    }
    std::snprintf(info.name, sizeof info.name, "%s", parameterNames[index]);
    std::snprintf(info.module, sizeof info.module, "%s", moduleOf(index));
    info.minValue = 0.0;
    info.maxValue = maximumOf(index);
    // A new instance starts on factory program 0.
    info.defaultValue = clapValueOf(index, factoryBank[0].values[index]);
    return true;
}

// The id is not checked here. A type goes through its whole step number, so 2.9 and 2.0 store the
// same engine value; an on/off value becomes exactly 0 or 1.
float engineValueOf(clap::Id id, double value) {
    switch (kindOf(id)) {
        case Kind::filterType:
        case Kind::distortionType:
            return menuValueOf(stepOf(id, value));
        case Kind::onOff:
            return stepOf(id, value) ? 1.0f : 0.0f;
        default:
            return (float)limited(id, value);
    }
}

double clapValueOf(clap::Id id, float engineValue) {
    switch (kindOf(id)) {
        // The entry the value plays, so that a host shows what sounds and
        // writing the value back keeps the sound.
        case Kind::filterType:
            return filterTypePlayed(engineValue);
        case Kind::distortionType:
            return distortionTypePlayed(engineValue);
        case Kind::onOff:
            return engineValue > 0.5f ? 1.0 : 0.0;
        default:
            // The value the signal path reads: a state or a MIDI byte may
            // leave the engine a value outside 0..1, or a NaN.
            return limited(id, (double)engineValue);
    }
}

bool valueToText(clap::Id id, double value, char* text, uint32_t capacity) {
    if (!isParameterId(id) || !text || capacity == 0) return false;
    readingText((int)id, readingValueOf(id, value), text, capacity);
    return true;
}

bool textToValue(clap::Id id, const char* text, double& value) {
    return isParameterId(id) && readingFromText((int)id, text, value);
}

}  // namespace clapface
