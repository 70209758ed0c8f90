// The 100 factory programs the bank starts with. Applied when an effect
// instance is built, and to any program a restored state lacks
// (engine_state.h); nothing else restores them.
#pragma once

#include "engine/parameter_table.h"
#include "engine/program_record.h"

constexpr int kFactoryNameSize = 24;

struct FactoryProgram {
    char name[kFactoryNameSize];
    float values[kParamCount];  // Bypass and parameters 8..11 are 0 in every factory program
};

extern const FactoryProgram factoryBank[kProgramCount];
