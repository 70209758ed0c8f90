/*
 * Gives the port tables their contents and converts parameter values to port values. The two type
 * parameters are reduced to the menu value of the entry they play; the others pass through
 * unchanged.
 */
#include "formats/lv2/lv2_ports.h"

#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "engine/parameter_names.h"

// A row's position is both its port index and its parameter index, so rows cannot be reordered.
const Lv2ParameterPort lv2ParameterPorts[kParamCount] = {
    {kParameterAliases[0].symbol, kParameterAliases[0].name, Lv2ParameterKind::filterType},
    {kParameterAliases[1].symbol, kParameterAliases[1].name, Lv2ParameterKind::continuous},
    {kParameterAliases[2].symbol, kParameterAliases[2].name, Lv2ParameterKind::continuous},
    {kParameterAliases[3].symbol, kParameterAliases[3].name, Lv2ParameterKind::distortionType},
    {kParameterAliases[4].symbol, kParameterAliases[4].name, Lv2ParameterKind::continuous},
    {kParameterAliases[5].symbol, kParameterAliases[5].name, Lv2ParameterKind::toggle},
    {kParameterAliases[6].symbol, kParameterAliases[6].name, Lv2ParameterKind::continuous},
    {kParameterAliases[7].symbol, kParameterAliases[7].name, Lv2ParameterKind::toggle},
    {kParameterAliases[8].symbol, kParameterAliases[8].name, Lv2ParameterKind::unused},
    {kParameterAliases[9].symbol, kParameterAliases[9].name, Lv2ParameterKind::unused},
    {kParameterAliases[10].symbol, kParameterAliases[10].name, Lv2ParameterKind::unused},
    {kParameterAliases[11].symbol, kParameterAliases[11].name, Lv2ParameterKind::unused},
};

// Follows the Lv2Port enum from kPortInLeft on: "control" is entry 4, and 12 + 4 is kPortControl.
const char* const lv2OtherPortSymbols[kPortCount - kParamCount] = {
    "in_left", "in_right",        "out_left",           "out_right", "control",
    "notify",  "smoothed_cutoff", "smoothed_resonance", "program",
};

// Different values that play the same entry give the same result, so the original value cannot be
// recovered from it. The index is not checked.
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

// Neither argument is checked; program must be within 0..99.
float lv2PresetPortValue(int program, int index) {
    return lv2PortValueOf(index, factoryBank[program].values[index]);
}
