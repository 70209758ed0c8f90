#include "dsp/phaser.h"

#include "dsp/biquad.h"
#include "dsp/biquad_section_locals.h"
#include "dsp/channel_lanes.h"
#include "dsp/filter_recipes.h"
#include "dsp/section_wavefront.h"

// Coefficients and the six memory words stay in locals for the whole call.
// The body runs on one channel or, as the stereo form, on both at once
// (channel_lanes.h).
namespace {

template <class Channels>
void runPhaser(const Channels& io, int count) {
    using T = typename Channels::Value;
    SectionLocals<Channels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<Channels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        T t = io.load(i) + 0.000001f;
        T u = a.c0 * t + a.p1 + a.p3;
        a.p3 = a.p2;
        a.p1 = a.c3 * u + a.c1 * t;
        a.p2 = a.c4 * u + a.c2 * t;
        T v = b.c0 * u + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * v + b.c1 * u;
        b.p2 = b.c4 * v + b.c2 * u;
        io.store(i, (t + v - u) * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

}  // namespace

void phaserKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runPhaser(OneChannel{samples, state}, count);
}

// Both channels and both sections in the four lanes of one register, section
// B a sample behind section A (section_wavefront.h). The output at frame i
// is input + v - u of that frame: the input from the step before (lanes 0,
// 1 moved up), v in the outputs' and u in the inputs' lanes 2 and 3.
void phaserStereoKernel(float* left, float* right, int count, FilterState* leftState,
                        FilterState* rightState) {
    if (count <= 0) return;
    const __m128 gain = gainLanes(leftState, rightState);
    runSectionWavefront(left, right, count, leftState, rightState,
                        [gain](__m128 previous, __m128 x, __m128 y, float* l, float* r, int i) {
                            storeHighPair(l, r, i,
                                          (_mm_movelh_ps(previous, previous) + y - x) * gain);
                        });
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
