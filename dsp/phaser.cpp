#include "dsp/phaser.h"

#include "dsp/biquad.h"
#include "dsp/channel_lanes.h"
#include "dsp/filter_recipes.h"

// Coefficients and the six memory words stay in locals for the whole call.
// The body runs on one channel or, as the stereo form, on both at once
// (channel_lanes.h).
namespace {

template <class Channels>
void runPhaser(const Channels& io, int count) {
    using T = typename Channels::Value;
    const T a0 = io.word(10), a1 = io.word(11), a2 = io.word(12), a3 = io.word(13),
            a4 = io.word(14);
    const T b0 = io.word(20), b1 = io.word(21), b2 = io.word(22), b3 = io.word(23),
            b4 = io.word(24);
    const T gain = io.word(kWordGain);
    T pa1 = io.word(30), pa2 = io.word(31), pa3 = io.word(32);
    T pb1 = io.word(40), pb2 = io.word(41), pb3 = io.word(42);
    for (int i = 0; i < count; ++i) {
        T t = io.load(i) + 0.000001f;
        T u = a0 * t + pa1 + pa3;
        pa3 = pa2;
        pa1 = a3 * u + a1 * t;
        pa2 = a4 * u + a2 * t;
        T v = b0 * u + pb1 + pb3;
        pb3 = pb2;
        pb1 = b3 * v + b1 * u;
        pb2 = b4 * v + b2 * u;
        io.store(i, (t + v - u) * gain);
    }
    io.setWord(30, pa1), io.setWord(31, pa2), io.setWord(32, pa3);
    io.setWord(40, pb1), io.setWord(41, pb2), io.setWord(42, pb3);
}

}  // namespace

void phaserKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runPhaser(OneChannel{samples, state}, count);
}

void phaserStereoKernel(float* left, float* right, int count, FilterState* leftState,
                        FilterState* rightState) {
    if (count > 0) runPhaser(TwoChannels{left, right, leftState, rightState}, count);
}

namespace {

// One all-pass section at the cutoff whose bandwidth narrows from 1 octave
// to 0.001 octave with the resonance (squared), used twice.
void designPhaser(FilterState* s, float c, float r, int sr) {
    float* w = s->w;
    designBiquadSection(kSectionAllPass, c, r * r, w + kBiquadSectionA, sr);
    for (int i = 0; i < 5; ++i) w[kBiquadSectionB + i] = w[kBiquadSectionA + i];
    w[kWordStateClass] = 2.0f;
    w[kWordGain] = 1.0f;
}

constexpr FilterRecipe kPhaserRecipes[] = {
    {23, designPhaser, phaserKernel, phaserStereoKernel},  // "Phaser"
};

}  // namespace

std::span<const FilterRecipe> phaserRecipes() {
    return kPhaserRecipes;
}
