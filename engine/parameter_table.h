// The twelve automatable parameters: their indices and the names and labels
// the host shows. Values are 32-bit floats, normally 0..1.
#pragma once

constexpr int kParamCount = 12;

enum ParameterIndex : int {
    kParamFiltType = 0,
    kParamCutoff = 1,
    kParamReso = 2,
    kParamDistType = 3,
    kParamDrive = 4,
    kParamDistRout = 5,  // distortion before the filter at 0.5 or less, after it above
    kParamMix = 6,       // output = Mix × processed + (1 − Mix) × dry
    kParamBypass = 7,    // above 0.5 the input is copied to the output unchanged
    // 8..11 have no function; they are stored, reported and saved like the others.
};

// Host-visible texts, each at most 8 characters (what VST 2.4 hosts show).
extern const char* const parameterNames[kParamCount];
extern const char* const parameterLabels[kParamCount];
