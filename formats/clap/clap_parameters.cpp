#include "formats/clap/clap_parameters.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"
#include "editor/display_text.h"
#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "engine/parameter_table.h"

namespace clapface {

namespace {

enum class Kind { filterType, distortionType, onOff, cutoff, reso, percent, unused };

Kind kindOf(clap::Id id) {
    switch (id) {
        case kParamFiltType:
            return Kind::filterType;
        case kParamDistType:
            return Kind::distortionType;
        case kParamDistRout:
        case kParamBypass:
            return Kind::onOff;
        case kParamCutoff:
            return Kind::cutoff;
        case kParamReso:
            return Kind::reso;
        case kParamDrive:
        case kParamMix:
            return Kind::percent;
        default:
            return Kind::unused;
    }
}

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
    if (!(value >= 0.0)) return 0.0;  // NaN too
    const double maximum = maximumOf(id);
    return value <= maximum ? value : maximum;
}

// A stepped value's step: truncated, as the interface converts it.
int stepOf(clap::Id id, double value) {
    return (int)limited(id, value);
}

bool writeText(char* text, uint32_t capacity, const char* value) {
    if (!text || capacity == 0) return false;
    std::snprintf(text, capacity, "%s", value);
    return true;
}

std::string trimmedLower(const char* text) {
    std::string result;
    for (const char* c = text; *c; ++c) result += (char)std::tolower((unsigned char)*c);
    const size_t first = result.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = result.find_last_not_of(" \t");
    return result.substr(first, last - first + 1);
}

// A number at the start of text followed only by the given unit (any case,
// spaces allowed) or nothing.
bool parseNumber(const std::string& text, const char* unit, double& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(number)) return false;
    std::string rest = end;
    const size_t first = rest.find_first_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    return rest.empty() || (unit && rest == unit);
}

bool findName(const std::string& wanted, const char* const* names, int count, double& value) {
    for (int i = 0; i < count; ++i) {
        if (trimmedLower(names[i]) == wanted) {
            value = i;
            return true;
        }
    }
    return false;
}

int cutoffHertz(float value) {
    char text[256];
    formatCutoff(value, text);
    return std::atoi(text);
}

// The smallest value whose display shows at least hertz: the displayed
// frequency rises with the value, so a bisection over the floats finds it.
double cutoffValueOf(double hertz) {
    float low = 0.0f;
    float high = 1.0f;
    if (hertz <= cutoffHertz(low)) return 0.0;
    if (hertz >= cutoffHertz(high)) return 1.0;
    for (int step = 0; step < 40; ++step) {
        const float middle = (low + high) * 0.5f;
        if (middle <= low || middle >= high) break;
        if (cutoffHertz(middle) >= hertz)
            high = middle;
        else
            low = middle;
    }
    return high;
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
    if (kind == Kind::unused) {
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
    if (!isParameterId(id)) return false;
    char shown[256];
    switch (kindOf(id)) {
        case Kind::filterType:
            return writeText(text, capacity, filterTypeNames[stepOf(id, value)]);
        case Kind::distortionType:
            return writeText(text, capacity, distortionTypeNames[stepOf(id, value)]);
        case Kind::onOff:
            return writeText(text, capacity, stepOf(id, value) ? "on" : "off");
        case Kind::cutoff:
            formatCutoff((float)limited(id, value), shown);
            return writeText(text, capacity, shown);
        case Kind::reso:
            formatReso((float)limited(id, value), shown);
            return writeText(text, capacity, shown);
        case Kind::percent:
            std::snprintf(shown, sizeof shown, "%.1f %%", limited(id, value) * 100.0);
            return writeText(text, capacity, shown);
        case Kind::unused:
            std::snprintf(shown, sizeof shown, "%.3f", limited(id, value));
            return writeText(text, capacity, shown);
    }
    return false;
}

bool textToValue(clap::Id id, const char* text, double& value) {
    if (!isParameterId(id) || !text) return false;
    const std::string wanted = trimmedLower(text);
    double number = 0.0;
    switch (kindOf(id)) {
        case Kind::filterType:
            return findName(wanted, filterTypeNames, kFilterTypeCount, value);
        case Kind::distortionType: {
            const char* names[kDistortionTypeCount];
            for (int i = 0; i < kDistortionTypeCount; ++i) names[i] = distortionTypeNames[i];
            return findName(wanted, names, kDistortionTypeCount, value);
        }
        case Kind::onOff:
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
            value = limited(id, number / 100.0);
            return true;
        case Kind::reso:
        case Kind::unused:
            if (!parseNumber(wanted, nullptr, number)) return false;
            value = limited(id, number);
            return true;
    }
    return false;
}

}  // namespace clapface
