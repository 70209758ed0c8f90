/*
 * Holds the host's texts in ParameterIndex order, so an entry's position must match its enum
 * value.
 */
#include "engine/parameter_table.h"

const char* const parameterNames[kParamCount] = {
    "FiltType", "Cutoff", "Reso", "DistType", "Drive", "DistRout",
    "Mix",      "Bypass", "-",    "-",        "-",     "-",
};

const char* const parameterLabels[kParamCount] = {
    "Type", "Hz", "Q", "Type", "dB", "-", "-", "-", "-", "-", "-", "-",
};
