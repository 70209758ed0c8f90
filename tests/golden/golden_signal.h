// The input every golden render is fed: two seconds of stereo audio built
// from integer arithmetic (phase accumulators and an LCG) and exact float
// scalings, so it has the same bits on every platform and compiler.
#pragma once

#include <vector>

struct GoldenSignal {
    std::vector<float> left, right;
    int frames() const { return (int)left.size(); }
};

// A chord of three saws (detuned on the right), a click every quarter
// second (placed differently per channel), low noise from a fixed LCG, a
// loud stretch that drives the shapers hard and a silent tail in which the
// filters ring out.
GoldenSignal makeGoldenSignal(int frames);

constexpr int kGoldenFrames = 88200;  // two seconds at 44100 Hz
