#include "apps/render/demo_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small linear congruential generator, uniform in [-1, 1).
struct Noise {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (double)(state >> 8) / 8388608.0 - 1.0;
    }
};

// Naive sawtooth in [-1, 1) for phase in cycles.
double saw(double phase) {
    return 2 * (phase - std::floor(phase)) - 1;
}

}  // namespace

std::vector<std::vector<float>> demoSignal(double sampleRate, double seconds) {
    size_t frames = (size_t)std::max(0.0, std::floor(seconds * sampleRate));
    std::vector<std::vector<float>> out(2, std::vector<float>(frames, 0.0f));
    Noise hatNoise{12345}, sweepNoise{777};
    // The sections, as parts of the length: the chord and the sweep overlap
    // the pattern, which runs throughout.
    double chordStart = seconds * 0.2, chordEnd = seconds * 0.7;
    double sweepStart = seconds * 0.6, sweepEnd = seconds;
    const double chord[3] = {110.0, 138.59, 164.81};  // A minor-ish triad
    const double pan[3] = {0.3, 0.5, 0.7};
    double beat = 0.25;  // 120 BPM eighth notes
    double bandState[2] = {0, 0}, lowState[2] = {0, 0};

    for (size_t i = 0; i < frames; ++i) {
        double t = (double)i / sampleRate;
        double left = 0, right = 0;

        // Drums: a thump on every second step, a noise click on every step.
        double stepTime = std::fmod(t, beat);
        int step = (int)(t / beat);
        if (step % 2 == 0) {
            double thump =
                std::sin(2 * kPi * (55 * stepTime + 60 * (1 - std::exp(-stepTime * 30)) / 30)) *
                std::exp(-stepTime * 18) * 0.45;
            left += thump;
            right += thump;
        }
        double click = hatNoise.next() * std::exp(-stepTime * 300) * 0.25;
        left += click * (step % 4 == 1 ? 1.0 : 0.6);
        right += click * (step % 4 == 3 ? 1.0 : 0.6);

        // Saw chord with soft edges.
        if (t >= chordStart && t < chordEnd) {
            double edge = std::min({1.0, (t - chordStart) / 0.05, (chordEnd - t) / 0.05});
            for (int v = 0; v < 3; ++v) {
                double value = saw(chord[v] * t) * 0.12 * edge;
                left += value * (1 - pan[v]) * 2 * 0.7;
                right += value * pan[v] * 2 * 0.7;
            }
        }

        // Noise through a resonant band-pass sweeping up from 200 Hz to 12 kHz.
        if (t >= sweepStart && t < sweepEnd) {
            double position = (t - sweepStart) / (sweepEnd - sweepStart);
            double centre = 200 * std::pow(60.0, position);
            double g =
                std::min(0.95, 2 * std::sin(kPi * std::min(centre, sampleRate / 4) / sampleRate));
            double edge = std::min({1.0, (t - sweepStart) / 0.05, (sweepEnd - t) / 0.05});
            for (int c = 0; c < 2; ++c) {
                // Chamberlin state-variable filter, band-pass output.
                double input = sweepNoise.next() * 0.5;
                double high = input - lowState[c] - 0.4 * bandState[c];
                bandState[c] += g * high;
                lowState[c] += g * bandState[c];
                double value = bandState[c] * 0.25 * edge;
                (c == 0 ? left : right) += value;
            }
        }
        out[0][i] = (float)std::clamp(left, -0.8, 0.8);
        out[1][i] = (float)std::clamp(right, -0.8, 0.8);
    }
    return out;
}
