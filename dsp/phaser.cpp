#include "dsp/phaser.h"

#include "dsp/biquad.h"
#include "dsp/filter_recipes.h"

// Coefficients and the six memory words stay in locals for the whole call.
void phaserKernel(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    float* w = state->w;
    const float a0 = w[10], a1 = w[11], a2 = w[12], a3 = w[13], a4 = w[14];
    const float b0 = w[20], b1 = w[21], b2 = w[22], b3 = w[23], b4 = w[24];
    const float gain = w[kWordGain];
    float pa1 = w[30], pa2 = w[31], pa3 = w[32];
    float pb1 = w[40], pb2 = w[41], pb3 = w[42];
    for (int i = 0; i < count; ++i) {
        float t = samples[i] + 0.000001f;
        float u = a0 * t + pa1 + pa3;
        pa3 = pa2;
        pa1 = a3 * u + a1 * t;
        pa2 = a4 * u + a2 * t;
        float v = b0 * u + pb1 + pb3;
        pb3 = pb2;
        pb1 = b3 * v + b1 * u;
        pb2 = b4 * v + b2 * u;
        samples[i] = (t + v - u) * gain;
    }
    w[30] = pa1, w[31] = pa2, w[32] = pa3;
    w[40] = pb1, w[41] = pb2, w[42] = pb3;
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
    {23, designPhaser, phaserKernel},  // "Phaser"
};

}  // namespace

std::span<const FilterRecipe> phaserRecipes() {
    return kPhaserRecipes;
}
