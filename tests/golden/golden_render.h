// One golden render: a fresh load of the plug-in binary, the case's
// settings, the golden signal through processReplacing in the case's block
// size, and the output reduced to a checksum of its exact bits plus a
// readable summary.
#pragma once

#include <cstdint>
#include <string>

#include "tests/golden/golden_cases.h"
#include "tests/golden/golden_signal.h"

// FNV-1a 64 over the output's bit patterns, frame by frame (left, then
// right; each float's four bytes lowest first), with the RMS and the peak
// magnitude of both channels together.
class GoldenDigest {
public:
    void add(const float* left, const float* right, int count);
    uint64_t checksum() const { return hash; }
    double rms() const;
    double peak() const { return peakMagnitude; }

private:
    void addWord(uint32_t bits);
    uint64_t hash = 14695981039346656037ull;
    double sumOfSquares = 0.0;
    double peakMagnitude = 0.0;
    int64_t samples = 0;
};

struct GoldenResult {
    bool ok = false;
    std::string error;  // why the render could not run
    GoldenDigest digest;
};

// The plug-in's noise generator is one state per process, starting afresh
// when the binary is loaded: each render therefore loads the binary anew
// and releases it when done.
GoldenResult renderGoldenCase(const std::string& pluginPath, const GoldenCase& c,
                              const GoldenSignal& signal);
