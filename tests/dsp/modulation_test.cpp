/*
 * Exercises the amplitude, frequency and sample-hold modulation kernels together with the designs
 * that fill their record words. The AM and FM kernels are compared bit for bit with plain loops,
 * while the hold kernel is checked against means computed from its input. Other tests design a
 * record, overwrite chosen words such as phase, write index or ring contents, and read the
 * kernel's behaviour off the output. Phase, ring position, filter memory and the previous depth
 * live in the record and carry over from one call to the next.
 */
#include "dsp/modulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using namespace delay_mod_test;

constexpr int kModulationCodes[] = {kTypeCodeAm,    kTypeCodeFmSine,   kTypeCodeFmTri,
                                    kTypeCodeFmSaw, kTypeCodeFmSquare, kTypeCodeResample};
constexpr int kFmCodes[] = {kTypeCodeFmSine, kTypeCodeFmTri, kTypeCodeFmSaw, kTypeCodeFmSquare};

// The kernels' steps one sample at a time, as plain loops.
void referenceAm(float* x, int n, FilterState* s) {
    float* w = s->w;
    for (int i = 0; i < n; ++i) {
        float m = fastSin(w[20] * 6.283185f);
        // Depth w[11] blends between a constant gain of 1 and the modulator: at depth 0.4 the gain
        // runs from 0.6 where m is 0 to 1 where m is 1.
        x[i] = (m * w[11] + (1.0f - w[11])) * (x[i] + 0.000001f);
        float p = w[20] + w[10];
        w[20] = p - std::trunc(p);
    }
}

void referenceFm(float* x, int n, FilterState* s) {
    float* w = s->w;
    float* line = w + 40;
    const float d0 = w[22], d1 = w[11];
    const float* wave = kFmWaves[(int)w[13]];
    for (int i = 0; i < n; ++i) {
        float t = x[i] + 0.000001f;
        // The depth moves in a straight line across the block, from the previous block's value at
        // i = 0 to one step short of the new one at the last sample; the next block then starts at
        // the new depth. With n = 64 and a start of 0, sample 32 gets half the depth.
        float g = ((float)(n - i) * d0 + (float)i * d1) * (1.0f / (float)n);
        // A period spans 16 table entries. Phase 0.25 falls exactly on entry 4, and 0.99 gives
        // 15.84, which blends entry 15 with entry 0 through the mask.
        float p = w[21] * 16.0f;
        int k = (int)p;
        float phi = p - (float)k;
        float v = (1.0f - phi) * wave[k & 15] + phi * wave[(k + 1) & 15];
        float d = v * g + (g + 1.0f);
        int j = (int)d;
        float psi = d - (float)j;
        int wp = (int)w[20];
        x[i] = (1.0f - psi) * line[(wp - j) & 32767] + psi * line[(wp - j - 1) & 32767];
        // The order matters: the low value uses the old band, the high value the new low and the
        // old band, and the band the new high. Another order gives different bits.
        w[30] = w[12] * w[31] + w[30];
        w[32] = t - w[30] - 0.999f * w[31];
        w[31] = w[12] * w[32] + w[31];
        // Here the index moves before the write, so w[20] names the newest slot and the read above
        // sees nothing of the current sample.
        wp = (wp + 1) & 32767;
        w[20] = (float)wp;
        line[wp] = w[30];
        float q = w[21] + w[10];
        w[21] = q - std::trunc(q);
    }
    // Outside the loop, so an empty block takes over the depth as well; the division by n is not
    // reached then.
    w[22] = d1;
}

void expectMatchesReference(int code, FilterKernel reference, uint32_t seed) {
    Noise rng(seed);
    expectMatchesReferenceAcrossRedesigns(rng, code, 10, 10, reference);
}

TEST(ModulationTypes, KernelsMatchThePlainLoopsBitForBit) {
    expectMatchesReference(kTypeCodeAm, referenceAm, 1);
    for (int code : kFmCodes) expectMatchesReference(code, referenceFm, (uint32_t)code);
}

TEST(AmKernel, ZeroDepthPassesTheInputPlusTheOffset) {
    for (float cutoff : {0.0f, 0.3f, 1.0f}) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(44100, kTypeCodeAm, cutoff, 0.0f, state.get());
        EXPECT_EQ(state->w[kWordStateClass], 7.0f);
        Noise noise(12);
        std::vector<float> x = noise.block(1000, 0.5f), in = x;
        kernel(x.data(), 1000, state.get());
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(x[(size_t)i], in[(size_t)i] + 0.000001f) << cutoff;
    }
}

TEST(AmKernel, FullDepthGatesWithHalfWaveArches) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeAm, 1.0f, 1.0f, state.get());
    // 9922.5 Hz at 44100 Hz: 0.225 periods per sample.
    EXPECT_NEAR(state->w[kAmWordIncrement], 0.225f, 1e-6f);
    EXPECT_EQ(state->w[kAmWordDepth], 1.0f);
    std::vector<float> x(200, 0.5f);
    kernel(x.data(), 200, state.get());
    for (int i = 0; i < 200; ++i) {
        double phase = std::fmod(0.225 * i, 1.0);
        // Samples close to the corners at phase 0 and 0.5 are skipped, since rounding in the
        // accumulated phase can put them on either side: i = 20 lands on 4.5 periods.
        if (std::fabs(phase - 0.5) < 0.01 || phase < 0.01 || phase > 0.99) continue;
        double gain = phase < 0.5 ? std::sin(6.283185307 * phase) : 0.00018912606;
        ASSERT_NEAR(x[(size_t)i], gain * 0.500001, 2e-4) << i;
    }
}

TEST(AmDesign, RateFromCutoffAtAnyRate) {
    struct Case {
        int rate;
        float cutoff;
        double hertz;
    };
    // The rate in hertz is 9922.5 * exp(6 * (cutoff - 1)) at each sample rate tested: cutoff 0
    // gives 24.6, and 0.5 gives about 494.
    for (Case c : {Case{44100, 0.0f, 24.6}, Case{44100, 1.0f, 9922.5}, Case{96000, 1.0f, 9922.5},
                   Case{22050, 0.5f, 9922.5 * std::exp(-3.0)}}) {
        auto state = freshRecord();
        designFilter(c.rate, kTypeCodeAm, c.cutoff, 0.4f, state.get());
        EXPECT_NEAR(state->w[kAmWordIncrement] * (float)c.rate, c.hertz, c.hertz * 1e-3);
        EXPECT_EQ(state->w[kAmWordDepth], 0.4f);
    }
}

TEST(ResampleDesign, HoldLengthFollowsCutoff) {
    struct Case {
        float cutoff;
        float holdLength;
    };
    // The hold is counted in samples and is the same at each rate tested. A cutoff step of 0.25
    // divides it by about 4.48 with the fraction dropped, 292 to 65 to 14 to 3, and it stays at
    // one sample or more.
    for (int rate : {22050, 44100, 96000})
        for (Case c : {Case{0.0f, 292}, Case{0.25f, 65}, Case{0.5f, 14}, Case{0.75f, 3},
                       Case{0.84f, 1}, Case{1.0f, 1}}) {
            auto state = freshRecord();
            designFilter(rate, kTypeCodeResample, c.cutoff, 0.3f, state.get());
            EXPECT_EQ(state->w[kResampleWordHoldLength], c.holdLength) << rate << " " << c.cutoff;
            EXPECT_EQ(state->w[kResampleWordHoldScale], 1.0f / c.holdLength);
            EXPECT_EQ(state->w[kWordStateClass], 9.0f);
        }
}

TEST(ResampleKernel, HoldsTheMeanOfEachRun) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeResample, 0.0f, 0.0f, state.get());
    Noise noise(21);
    std::vector<float> in = noise.block(900, 0.5f), x = in;
    // Across several calls, so the sum and the count carry over.
    kernel(x.data(), 100, state.get());
    kernel(x.data() + 100, 400, state.get());
    kernel(x.data() + 500, 400, state.get());
    // A run's mean appears with its last sample, so the cleared held value 0 lasts through output
    // 290. Run 0 then fills outputs 291 to 582 and run 1 outputs 583 to 874.
    for (int i = 0; i < 291; ++i) ASSERT_EQ(x[(size_t)i], 0.0f) << i;
    for (int run = 0; run < 2; ++run) {
        double mean =
            std::accumulate(in.begin() + 292 * run, in.begin() + 292 * (run + 1), 0.0) / 292;
        for (int i = 291 + 292 * run; i < 291 + 292 * (run + 1); ++i)
            ASSERT_NEAR(x[(size_t)i], mean, 1e-6) << i;
        EXPECT_EQ(x[(size_t)(291 + 292 * run)], x[(size_t)(290 + 292 * (run + 1))]);
    }
    EXPECT_NE(x[583], x[582]);
}

TEST(ResampleKernel, FullCutoffIsTheIdentity) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(48000, kTypeCodeResample, 1.0f, 0.0f, state.get());
    Noise noise(22);
    std::vector<float> x = noise.block(1000, 0.5f), in = x;
    kernel(x.data(), 1000, state.get());
    // With a hold of one sample and a scale of 1 each sample is its own mean, and no small offset
    // is added as in the AM and FM loops.
    EXPECT_TRUE(sameBits(x.data(), in.data(), 1000));
}

TEST(ResampleKernel, ShorterHoldCompletesAtOnce) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeResample, 0.0f, 0.0f, state.get());
    std::vector<float> x(20, 0.5f);
    kernel(x.data(), 20, state.get());
    // The redesign must leave the running sum and count alone. The count is already past the new
    // hold of 3, so the next sample has to complete the run: 10.5 / 3 = 3.5.
    designFilter(44100, kTypeCodeResample, 0.75f, 0.0f, state.get());
    float next = 0.5f;
    kernel(&next, 1, state.get());
    // 21 samples of 0.5 summed, scaled by the new 1/3.
    EXPECT_NEAR(next, 21 * 0.5f / 3.0f, 1e-5f);
}

TEST(FmDesign, RateDepthCoefficientAndWaveform) {
    struct Case {
        int code;
        float cutoff, resonance;
        double hertz;
        float depth, coef, wave;
    };
    const float increment0 = (float)(std::exp(-6.0) * 0.45 * 0.25);
    // Resonance sets the rate and cutoff the depth: cutoff squared over the increment, times 10.
    // Cutoff 0.5 gives 0.25 / 0.1125 * 10 = 22.2, while cutoff 1 at the slowest rate would give
    // about 35860 and is held at 32752. The square wave sits at table index 4, not 3.
    for (Case c :
         {Case{kTypeCodeFmSine, 0.0f, 1.0f, 4961.25, 0.0f, 0.9f, 0},
          Case{kTypeCodeFmTri, 0.5f, 1.0f, 4961.25, 0.25f / 0.1125f * 10, 0.070115f, 1},
          Case{kTypeCodeFmSaw, 1.0f, 0.0f, 12.3, 32752.0f, 0.020025f, 2},
          Case{kTypeCodeFmSquare, 0.1f, 0.0f, 12.3, 0.01f / increment0 * 10, 0.66006f, 4}}) {
        auto state = freshRecord();
        designFilter(44100, c.code, c.cutoff, c.resonance, state.get());
        const float* w = state->w;
        EXPECT_NEAR(w[kFmWordIncrement] * 44100.0, c.hertz, c.hertz * 3e-3) << c.code;
        EXPECT_NEAR(w[kFmWordDepth], c.depth, c.depth * 1e-4f) << c.code;
        EXPECT_NEAR(w[kFmWordSmoothCoef], c.coef, 1e-5f) << c.code;
        EXPECT_EQ(w[kFmWordWaveIndex], c.wave);
        EXPECT_EQ(w[kWordStateClass], 8.0f);
    }
}

TEST(FmKernel, NoSwingGivesTheLowPassedInputTwoSamplesLate) {
    // Cutoff 0: depth 0, so D = 1. The read at one sample behind the write
    // index comes before this sample's value is written one further on, so
    // each output is the low-pass value of two samples before.
    for (int code : kFmCodes) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(44100, code, 0.0f, 0.6f, state.get());
        ASSERT_EQ(state->w[kFmWordSmoothCoef], 0.9f);
        Noise noise(31);
        std::vector<float> in = noise.block(600, 0.5f), x = in;
        kernel(x.data(), 250, state.get());
        kernel(x.data() + 250, 350, state.get());
        float low = 0, band = 0, high = 0;
        std::vector<float> lows;
        for (float v : in) {
            low = 0.9f * band + low;
            high = v + 0.000001f - low - 0.999f * band;
            band = 0.9f * high + band;
            lows.push_back(low);
        }
        EXPECT_EQ(x[0], 0.0f);
        EXPECT_EQ(x[1], 0.0f);
        for (int i = 2; i < 600; ++i)
            ASSERT_EQ(x[(size_t)i], lows[(size_t)(i - 2)]) << code << " " << i;
    }
}

TEST(FmKernel, FirstBlockRampsTheSwingUpFromZero) {
    // The modulator held at the sine's peak (v = 1) makes D = 2g + 1, and a
    // ring holding its own indices turns each read into about w - D, so the
    // output shows the swing g sample by sample.
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeFmSine, 0.1f, 0.0f, state.get());
    float depth = state->w[kFmWordDepth];
    // A depth above 64 over 64 samples lengthens D by more than two slots a sample while the write
    // index moves by one, so the reads stay inside the untouched ramp.
    ASSERT_GT(depth, 64.0f);
    for (int i = 0; i < 32768; ++i) state->w[kFmWordDelayLine + i] = (float)i;
    state->w[kFmWordWritePos] = 30000.0f;
    state->w[kFmWordIncrement] = 0.0f;
    state->w[kFmWordPhase] = 0.25f;
    const int n = 64;
    std::vector<float> x(n, 0.0f);
    kernel(x.data(), n, state.get());
    for (int i = 0; i < n; ++i) {
        float swing = (30000.0f + (float)i - x[(size_t)i] - 1.0f) / 2.0f;
        ASSERT_NEAR(swing, depth * (float)i / n, 0.01f) << i;
    }
    EXPECT_EQ(state->w[kFmWordPrevDepth], depth);
    // The next block stays at the full swing.
    std::vector<float> y(8, 0.0f);
    kernel(y.data(), 8, state.get());
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR((30064.0f + (float)i - y[(size_t)i] - 1.0f) / 2.0f, depth, 0.01f);
}

TEST(FmKernel, EmptyBlockStillTakesOverTheDepth) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeFmSaw, 0.7f, 0.2f, state.get());
    auto before = copyRecord(*state);
    float sample = 0.3f;
    kernel(&sample, 0, state.get());
    EXPECT_EQ(sample, 0.3f);
    EXPECT_EQ(state->w[kFmWordPrevDepth], state->w[kFmWordDepth]);
    // The previous depth is the one word allowed to change, so it is patched into the copy before
    // the whole records are compared.
    before->w[kFmWordPrevDepth] = state->w[kFmWordDepth];
    EXPECT_TRUE(sameRecord(*state, *before));
}

TEST(FmKernel, RingIndicesStayDefinedForAnyRecordValues) {
    for (float depth : {-1e9f, 1e9f, NAN, INFINITY})
        for (float wave : {-3.0f, 3.0f, 99.0f, NAN}) {
            auto state = freshRecord();
            designFilter(44100, kTypeCodeFmSine, 0.5f, 0.5f, state.get());
            state->w[kFmWordDepth] = depth;
            state->w[kFmWordWaveIndex] = wave;
            state->w[kFmWordWritePos] = 1e20f;
            std::vector<float> x(64, 0.1f);
            fmKernel(x.data(), 64, state.get());
            float pos = state->w[kFmWordWritePos];
            EXPECT_TRUE(pos >= 0.0f && pos <= 32767.0f);
        }
}

TEST(ModulationTypes, EmptyBlockChangesNothingOnceRunning) {
    // FM belongs here too: once a block has run, the previous depth already equals the current
    // one, so an empty block stores the same value again.
    for (int code : kModulationCodes) expectEmptyBlockChangesNothing(code, 3, 300);
}

TEST(ModulationTypes, StayFiniteOnNoiseAtEverySetting) {
    for (int code : kModulationCodes) expectFiniteOnNoiseAtEverySetting(code);
}

}  // namespace
