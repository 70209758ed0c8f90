#include "apps/render/vornak_parameter_text.h"

#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"

namespace {

// What identifies Vornak in each format the host library loads (see
// PluginInstance::pluginId).
const char* const kVornakPluginIds[] = {
    "VRNK",  // VST 2.4: the unique ID's four characters
};

// The name of the editor's menu entry for a stored type value.
std::string entryText(ParameterIndex index, float value) {
    const int entry = menuEntryOf(value);
    const char* name = typeEntryName(index, entry);
    return name ? name : "entry " + std::to_string(entry);
}

// The reading with its unit, as a CLAP host shows it.
std::string readingOf(ParameterIndex index, float value) {
    char text[kReadingTextSize];
    readingText(index, value, text, sizeof text);
    return text;
}

}  // namespace

bool isVornakPlugin(const std::string& pluginId, const std::vector<std::string>& names) {
    bool ours = false;
    for (const char* id : kVornakPluginIds) ours = ours || pluginId == id;
    if (!ours || names.size() != (size_t)kParamCount) return false;
    for (int i = 0; i < kParamCount; ++i)
        if (names[(size_t)i] != parameterNames[i]) return false;
    return true;
}

std::string vornakCutoffText(float value) {
    return readingOf(kParamCutoff, value);
}

std::string vornakFilterTypeText(float value) {
    return entryText(kParamFiltType, value);
}

std::string vornakDistortionTypeText(float value) {
    return entryText(kParamDistType, value);
}

std::vector<ParameterReading> vornakParameterReadings(const std::vector<float>& values) {
    if (values.size() < (size_t)kParamCount) return {};
    auto value = [&](ParameterIndex index) { return values[(size_t)index]; };
    // The routing and bypass thresholds are the processing driver's.
    return {
        {"Filter", vornakFilterTypeText(value(kParamFiltType))},
        {"Cutoff", vornakCutoffText(value(kParamCutoff))},
        {"Resonance", readingOf(kParamReso, value(kParamReso))},
        {"Distortion", vornakDistortionTypeText(value(kParamDistType))},
        {"Drive", readingOf(kParamDrive, value(kParamDrive))},
        {"Routing", value(kParamDistRout) <= 0.5f ? "distortion before the filter"
                                                  : "distortion after the filter"},
        {"Mix", readingOf(kParamMix, value(kParamMix)) + " processed"},
        {"Bypass", readingOf(kParamBypass, value(kParamBypass))},
    };
}
