/*
 * Puts raw parameter values into words and decides whether a plug-in is Vornak at all.
 * vornakParameterReadings gathers the rows and leaves the less direct ones to the text functions,
 * where both type menus go through menuEntryOf and then entryText. Nothing is kept between calls.
 */
#include "host/render/vornak_parameter_text.h"

#include <cmath>
#include <cstdio>

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"
#include "engine/menu_values.h"
#include "engine/parameter_table.h"

namespace {

// What identifies Vornak in each format the host library loads (see
// PluginInstance::pluginId).
const char* const kVornakPluginIds[] = {
    "VRNK",  // VST 2.4: the unique ID's four characters
};

// The range test comes before the array access, so a negative entry or one at count or above
// yields "entry N" and never indexes names.
std::string entryText(int entry, int count, const char* const* names) {
    if (entry >= 0 && entry < count) return names[entry];
    return "entry " + std::to_string(entry);
}

// Rounds to a whole percent: 0.256 reads "26 %". Values outside 0..1 are not clamped.
std::string percentText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", (double)value * 100.0);
    return text;
}

}  // namespace

bool isVornakPlugin(const std::string& pluginId, const std::vector<std::string>& names) {
    bool ours = false;
    for (const char* id : kVornakPluginIds) ours = ours || pluginId == id;
    // The size must match before the loop, which indexes names up to kParamCount - 1.
    if (!ours || names.size() != (size_t)kParamCount) return false;
    for (int i = 0; i < kParamCount; ++i)
        if (names[(size_t)i] != parameterNames[i]) return false;
    return true;
}

std::string vornakCutoffText(float value) {
    // The editor's arithmetic, step by step in the same precisions.
    const float exponent = (1.0f - value) * -6.0f;
    const int hertz = truncToInt(fastExp((double)exponent) * 20000.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%d Hz", hertz);
    return text;
}

std::string vornakFilterTypeText(float value) {
    return entryText(menuEntryOf(value), kFilterTypeCount, filterTypeNames);
}

// entryText wants a table of plain pointers, so one is built here; it need only live until the
// returned string has been made.
std::string vornakDistortionTypeText(float value) {
    const char* names[kDistortionTypeCount];
    for (int i = 0; i < kDistortionTypeCount; ++i) names[i] = distortionTypeNames[i];
    return entryText(menuEntryOf(value), kDistortionTypeCount, names);
}

// Entries beyond kParamCount are ignored. At exactly 0.5 the routing reads "before" and bypass
// reads "off", since one test is <= and the other >.
std::vector<ParameterReading> vornakParameterReadings(const std::vector<float>& values) {
    if (values.size() < (size_t)kParamCount) return {};
    auto value = [&](ParameterIndex index) { return values[(size_t)index]; };
    char reso[32];
    std::snprintf(reso, sizeof reso, "%.2f", (double)value(kParamReso));
    // The routing and bypass thresholds are the processing driver's.
    return {
        {"Filter", vornakFilterTypeText(value(kParamFiltType))},
        {"Cutoff", vornakCutoffText(value(kParamCutoff))},
        {"Resonance", reso},
        {"Distortion", vornakDistortionTypeText(value(kParamDistType))},
        {"Drive", percentText(value(kParamDrive))},
        {"Routing", value(kParamDistRout) <= 0.5f ? "distortion before the filter"
                                                  : "distortion after the filter"},
        {"Mix", percentText(value(kParamMix)) + " processed"},
        {"Bypass", value(kParamBypass) > 0.5f ? "on" : "off"},
    };
}
