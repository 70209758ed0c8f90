#include "dsp/ladder.h"

#include <algorithm>
#include <cstdint>

#include "dsp/channel_lanes.h"
#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_recipes.h"

// a, p, k and the weights are read once per call; the nine memory words live
// in locals and are stored back at the end. The body runs on one channel or,
// as the stereo form, on both at once (channel_lanes.h).
namespace {

template <class Channels>
void runLadder(const Channels& io, int count) {
    using T = typename Channels::Value;
    const T a = io.word(kLadderWordA), p = io.word(kLadderWordP), k = io.word(kLadderWordK);
    const T m0 = io.word(kLadderWordMix), m1 = io.word(kLadderWordMix + 1),
            m2 = io.word(kLadderWordMix + 2), m3 = io.word(kLadderWordMix + 3),
            m4 = io.word(kLadderWordMix + 4);
    const T gain = io.word(kWordGain);
    T u0 = io.word(kLadderWordInput);
    T y1 = io.word(kLadderWordStageOut), y2 = io.word(kLadderWordStageOut + 1),
      y3 = io.word(kLadderWordStageOut + 2), y4 = io.word(kLadderWordStageOut + 3);
    T in1 = io.word(kLadderWordStageIn), in2 = io.word(kLadderWordStageIn + 1),
      in3 = io.word(kLadderWordStageIn + 2), in4 = io.word(kLadderWordStageIn + 3);
    for (int i = 0; i < count; ++i) {
        u0 = io.load(i) + 1e-6f - k * y4;
        T u1 = (u0 + in1) * a - p * y1;
        in1 = u0, y1 = u1;
        T u2 = (u1 + in2) * a - p * y2;
        in2 = u1, y2 = u2;
        T u3 = (u2 + in3) * a - p * y3;
        in3 = u2, y3 = u3;
        T u4 = (u3 + in4) * a - p * y4;
        in4 = u3, y4 = u4;
        io.store(i, (m0 * u0 + m1 * u1 + m2 * u2 + m3 * u3 + m4 * u4) * gain);
    }
    io.setWord(kLadderWordInput, u0);
    io.setWord(kLadderWordStageOut, y1), io.setWord(kLadderWordStageOut + 1, y2);
    io.setWord(kLadderWordStageOut + 2, y3), io.setWord(kLadderWordStageOut + 3, y4);
    io.setWord(kLadderWordStageIn, in1), io.setWord(kLadderWordStageIn + 1, in2);
    io.setWord(kLadderWordStageIn + 2, in3), io.setWord(kLadderWordStageIn + 3, in4);
}

}  // namespace

void ladderKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runLadder(OneChannel{samples, state}, count);
}

void ladderStereoKernel(float* left, float* right, int count, FilterState* leftState,
                        FilterState* rightState) {
    if (count > 0) runLadder(TwoChannels{left, right, leftState, rightState}, count);
}

namespace {

// Entry i belongs to F = i/20 of the sample rate (0 to 0.5): the tuning gives
// each stage's pole (at -p), the feedback the global feedback at full
// resonance (times 0.008), which falls as the frequency rises.
constexpr float kTuning[11] = {-0.997f, -0.683f, -0.375f, -0.082f, 0.182f, 0.422f,
                               0.625f,  0.79f,   0.908f,  0.976f,  1.0f};
constexpr float kFeedback[11] = {480.0f, 355.0f, 280.0f, 225.0f, 187.0f, 162.0f,
                                 144.0f, 130.0f, 124.0f, 120.0f, 94.0f};

// "LP Moog" takes the fourth stage alone; weights are eighths.
constexpr int8_t kMoogMix[5] = {0, 0, 0, 0, 8};

void designMoog(FilterState* s, float c, float r, int sr) {
    float* w = s->w;
    for (int i = 0; i < 5; ++i) w[kLadderWordMix + i] = (float)kMoogMix[i] / 8.0f;
    float F = normalizedCutoff(c, sr);
    if (F > 0.499f) F = 0.499f;
    float steps = F * 20.0f;
    // F <= 0.499 keeps J <= 9; the clamp only guards the table reads.
    int J = std::clamp(truncToInt(steps), 0, 9);
    float d = steps - (float)J;
    float p = (1.0f - d) * kTuning[J] + d * kTuning[J + 1];
    float a = (p + 1.0f) * 0.5f;
    w[kLadderWordP] = p;
    w[kLadderWordA] = a;
    w[kLadderWordK] = ((1.0f - d) * kFeedback[J] + d * kFeedback[J + 1]) * r * 0.008f;
    w[kWordGain] = (1.0f - a) * r + 1.0f;
    w[kWordStateClass] = 10.0f;
}

constexpr FilterRecipe kLadderRecipes[] = {
    {42, designMoog, ladderKernel, ladderStereoKernel},  // "LP Moog"
};

}  // namespace

std::span<const FilterRecipe> ladderRecipes() {
    return kLadderRecipes;
}
