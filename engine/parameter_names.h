// The names the newer faces give the twelve parameters, beside the VST 2.4
// names of parameter_table.h (at most 8 characters, which the CLAP face
// shows too): a title in the VST3 host's style, a name in the LV2 style and
// the LV2 port symbol that presets and sessions name a port by. Said once
// here so that a tool that accepts every face's names (the render tool's
// --set) cannot drift from what the faces show.
#pragma once

#include "engine/parameter_table.h"

struct ParameterAliases {
    const char* title;   // VST3: "Filter Type"
    const char* name;    // LV2 lv2:name: "Filter type"
    const char* symbol;  // LV2 lv2:symbol: "filter_type"
};

inline constexpr ParameterAliases kParameterAliases[kParamCount] = {
    {"Filter Type", "Filter type", "filter_type"},
    {"Cutoff", "Cutoff", "cutoff"},
    {"Resonance", "Resonance", "resonance"},
    {"Distortion Type", "Distortion type", "distortion_type"},
    {"Drive", "Drive", "drive"},
    {"Distortion After Filter", "Distortion after filter", "distortion_after_filter"},
    {"Mix", "Mix", "mix"},
    {"Bypass", "Bypass", "bypass"},
    {"Unused 1", "Unused 1", "unused_1"},
    {"Unused 2", "Unused 2", "unused_2"},
    {"Unused 3", "Unused 3", "unused_3"},
    {"Unused 4", "Unused 4", "unused_4"},
};
