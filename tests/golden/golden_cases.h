// The golden cases: which settings each render uses. Every factory program,
// every filter type at four cutoff and resonance settings, every distortion
// type before and after a filter at two drives, and a few runs that move
// parameters while audio plays (cutoff sweeps, type and routing switches,
// bypass, partial mixes, other sample rates and odd block sizes).
#pragma once

#include <array>
#include <string>
#include <vector>

// A parameter set by the host before the block that starts at frame (or
// later, at the first block boundary at or after it).
struct GoldenChange {
    int frame;
    int index;
    float value;
};

struct GoldenCase {
    std::string name;             // unique, no white space
    int program;                  // factory program to select, or -1: program 0 with params below
    std::array<float, 8> params;  // FiltType .. Bypass
    float sampleRate;
    int blockSize;
    bool inPlace;  // the host passes its output buffers as inputs too
    std::vector<GoldenChange> changes;
};

// In a fixed order; names are unique.
std::vector<GoldenCase> goldenCases();

// The stored value of menu entry k: (k + 0.5) / 100.
float menuValue(int entry);
