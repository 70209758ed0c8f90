// Helpers for filter tests: designed records, runs of a kernel over a
// signal, impulse responses and their magnitude at chosen frequencies.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_state.h"

namespace filter_test {

// Bit-for-bit equality of two float arrays (NaN and signed zeros included).
// Empty arrays may come as null pointers, which memcmp must not be given.
inline bool sameBits(const float* a, const float* b, size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(float)) == 0;
}

// A zero-filled record on the heap (it is 256 KiB).
inline std::unique_ptr<FilterState> zeroedRecord() {
    return std::make_unique<FilterState>();
}

inline std::unique_ptr<FilterState> copyOf(const FilterState& state) {
    return std::make_unique<FilterState>(state);
}

// A freshly zero-filled record designed for one setting, with its kernel.
struct Designed {
    std::unique_ptr<FilterState> state;
    FilterKernel kernel;

    void run(std::vector<float>& samples) const {
        kernel(samples.data(), (int)samples.size(), state.get());
    }
};

inline Designed design(int code, float cutoff, float resonance, int sampleRate) {
    Designed d{zeroedRecord(), nullptr};
    d.kernel = designFilter(sampleRate, code, cutoff, resonance, d.state.get());
    return d;
}

// Feeds a constant for `samples` samples and answers the last output.
inline float settle(const Designed& d, float input, int samples) {
    std::vector<float> block(4096);
    float last = 0.0f;
    for (int done = 0; done < samples; done += (int)block.size()) {
        std::fill(block.begin(), block.end(), input);
        d.run(block);
        last = block.back();
    }
    return last;
}

// The response to a unit impulse, starting from the record's current memory,
// with the response to silence subtracted: the kernels add a 1e-6 offset to
// every input sample, and for a linear filter the difference is exactly the
// impulse response of the designed coefficients. The record is not changed.
inline std::vector<double> impulseResponse(FilterKernel kernel, const FilterState& state,
                                           int length) {
    auto withImpulse = copyOf(state);
    auto withSilence = copyOf(state);
    std::vector<float> impulse((size_t)length, 0.0f), silence((size_t)length, 0.0f);
    impulse[0] = 1.0f;
    kernel(impulse.data(), length, withImpulse.get());
    kernel(silence.data(), length, withSilence.get());
    std::vector<double> h((size_t)length);
    for (int i = 0; i < length; ++i)
        h[(size_t)i] = (double)impulse[(size_t)i] - (double)silence[(size_t)i];
    return h;
}

inline std::vector<double> impulseResponse(const Designed& d, int length) {
    return impulseResponse(d.kernel, *d.state, length);
}

// |H| at `frequency` (a fraction of the sample rate) by a direct DFT of h.
inline double magnitudeAt(const std::vector<double>& h, double frequency) {
    std::complex<double> sum = 0.0;
    const double w = -2.0 * std::numbers::pi * frequency;
    for (size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, w * (double)n);
    return std::abs(sum);
}

// The transfer function of one section in the record's convention,
// y[n] = c0·x[n] + c1·x[n-1] + c2·x[n-2] + c3·y[n-1] + c4·y[n-2], at a
// frequency given as a fraction of the sample rate.
inline std::complex<double> sectionResponse(const float* c, double frequency) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency);
    const std::complex<double> z2 = z1 * z1;
    return ((double)c[0] + (double)c[1] * z1 + (double)c[2] * z2) /
           (1.0 - (double)c[3] * z1 - (double)c[4] * z2);
}

inline double toDecibels(double magnitude) {
    return 20.0 * std::log10(magnitude);
}

// Uniform white noise in [-amplitude, amplitude), reproducible from the seed.
inline std::vector<float> whiteNoise(size_t length, float amplitude, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> noise(length);
    for (float& x : noise) x = dist(rng);
    return noise;
}

}  // namespace filter_test
