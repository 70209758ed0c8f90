#include "formats/lv2/lv2_ports.h"

#include "engine/factory_bank.h"
#include "engine/menu_values.h"

const Lv2ParameterPort lv2ParameterPorts[kParamCount] = {
    {"filter_type", "Filter type", Lv2ParameterKind::filterType},
    {"cutoff", "Cutoff", Lv2ParameterKind::continuous},
    {"resonance", "Resonance", Lv2ParameterKind::continuous},
    {"distortion_type", "Distortion type", Lv2ParameterKind::distortionType},
    {"drive", "Drive", Lv2ParameterKind::continuous},
    {"distortion_after_filter", "Distortion after filter", Lv2ParameterKind::toggle},
    {"mix", "Mix", Lv2ParameterKind::continuous},
    {"bypass", "Bypass", Lv2ParameterKind::toggle},
    {"unused_1", "Unused 1", Lv2ParameterKind::unused},
    {"unused_2", "Unused 2", Lv2ParameterKind::unused},
    {"unused_3", "Unused 3", Lv2ParameterKind::unused},
    {"unused_4", "Unused 4", Lv2ParameterKind::unused},
};

const char* const lv2OtherPortSymbols[kPortCount - kParamCount] = {
    "in_left", "in_right",        "out_left",           "out_right", "control",
    "notify",  "smoothed_cutoff", "smoothed_resonance", "program",
};

float lv2PortValueOf(int index, float value) {
    switch (lv2ParameterPorts[index].kind) {
        case Lv2ParameterKind::filterType:
            return menuValueOf(filterTypePlayed(value));
        case Lv2ParameterKind::distortionType:
            return menuValueOf(distortionTypePlayed(value));
        default:
            return value;
    }
}

float lv2PresetPortValue(int program, int index) {
    return lv2PortValueOf(index, factoryBank[program].values[index]);
}
