/*
 * Tests the plain delay and the two diffuser types, which add and subtract many taps of one delay
 * line. Most tests design a zeroed record, run the kernel on an impulse or on noise, and check the
 * output together with the record's words. The optimised diffuser kernel is also held to a plain
 * one-sample loop, bit for bit. Further tests fix what a reset clears, what a redesign leaves
 * alone, and that output stays bounded at low rates, where the feedback smoothing needs special
 * care.
 */
#include "dsp/delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/glided_delay.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using namespace delay_mod_test;

// Needs n of at least 1. The record is used as it stands, so leftover memory would mix into the
// response; callers pass a fresh or reset one. The call also advances that record.
std::vector<float> impulseResponse(FilterKernel kernel, FilterState* state, int n) {
    std::vector<float> x((size_t)n, 0.0f);
    x[0] = 1.0f;
    kernel(x.data(), n, state);
    return x;
}

TEST(Delay, ImpulseComesOutOnceAfterTheLength) {
    struct Case {
        int rate;
        float cutoff;
        int length;
    };
    // The length is a quarter second times the cutoff: 44100 / 4 = 11025, and 48000 / 4 × 0.5 =
    // 6000. At 192000 Hz that would be 48000, so the limit of 32767 applies.
    for (Case c : {Case{44100, 1.0f, 11025}, Case{192000, 1.0f, 32767}, Case{48000, 0.5f, 6000}}) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(c.rate, kTypeCodeDelay, c.cutoff, 0.7f, state.get());
        EXPECT_EQ(state->w[kGlideWordDelayLength], (float)c.length);
        EXPECT_EQ(state->w[kWordStateClass], 11.0f);
        EXPECT_EQ(state->w[kWordGain], 1.0f);
        EXPECT_EQ(state->w[kGlideWordFeedback], 0.0f);
        // Running past three times the length would expose a second or third echo. Resonance is
        // 0.7 here, yet the feedback must be 0.
        std::vector<float> x = impulseResponse(kernel, state.get(), 3 * c.length + 100);
        for (int i = 0; i < (int)x.size(); ++i) {
            // The kernel adds 0.000001 to the input as it stores it, so the echo carries the
            // offset and the later silence comes out as the bare offset. Before the length is
            // reached, the cleared line still reads 0.
            if (i == c.length)
                ASSERT_EQ(x[(size_t)i], 1.0f + 0.000001f);
            else
                ASSERT_LE(x[(size_t)i], i < c.length ? 0.0f : 0.000001f) << i;
        }
    }
}

TEST(Delay, CutoffZeroPassesTheInputPlusTheOffset) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeDelay, 0.0f, 0.0f, state.get());
    Noise noise(4);
    std::vector<float> x = noise.block(500, 0.5f), in = x;
    kernel(x.data(), 500, state.get());
    // With no delay the tap must find the sample just stored, so the store has to come before the
    // read. The input is copied first because the kernel overwrites its buffer.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(x[(size_t)i], in[(size_t)i] + 0.000001f);
}

TEST(Diffuser, KernelMatchesThePlainLoopBitForBit) {
    static constexpr int kRates[] = {22050, 44100, 48000, 96000, 192000};
    Noise rng(99);
    for (int code : {kTypeCodeDiffuser32x, kTypeCodeDiffuser8x, 0})
        for (int round = 0; round < 6; ++round) {
            int rate = kRates[rng.nextInt(5)];
            auto fast = freshRecord();
            FilterKernel kernel =
                designFilter(rate, code ? code : kTypeCodeDiffuser32x, rng.next(0.5f) + 0.5f,
                             rng.next(0.5f) + 0.5f, fast.get());
            // Code 0 here: a record with an unusual tap count (5), which
            // takes the general path.
            if (code == 0) fast->w[kDiffuserWordTapCount] = 5.0f;
            // Anywhere on the ring, so that runs pass the places where a
            // tap's reads wrap around its end.
            fast->w[kDiffuserWordWritePos] = (float)rng.nextInt(32768);
            auto plain = copyRecord(*fast);
            for (int block = 0; block < 10; ++block) {
                // Lengths run from 0 to 1000, so empty blocks occur too.
                int n = (int)rng.nextInt(1001);
                std::vector<float> a = rng.block(n, 0.5f), b = a;
                kernel(a.data(), n, fast.get());
                plainDiffuser(b.data(), n, plain.get());
                ASSERT_TRUE(sameBits(a.data(), b.data(), (size_t)n)) << code << " round " << round;
                // Comparing the record after each block catches a drift in the delay line or
                // feedback memory before it reaches the output.
                ASSERT_TRUE(sameRecord(*fast, *plain)) << code << " round " << round;
            }
        }
}

TEST(Diffuser, EightTapsAtCutoffZero) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeDiffuser8x, 0.0f, 0.0f, state.get());
    const float* w = state->w;
    EXPECT_EQ(w[kDiffuserWordSpread], 220.5f);
    EXPECT_EQ(w[kDiffuserWordTapCount], 8.0f);
    EXPECT_EQ(w[kDiffuserWordOutScale], 0.13333334f);
    EXPECT_EQ(w[kDiffuserWordFeedback], 0.0f);
    EXPECT_EQ(w[kWordStateClass], 12.0f);
    EXPECT_EQ(w[kWordGain], 2.0f);
    // Order matters: the first four taps are added, the last four subtracted.
    const float taps[8] = {347, 223, 71, 285, 143, 429, 355, 158};
    EXPECT_TRUE(sameBits(w + kDiffuserWordTapDelays, taps, 8));

    std::vector<float> x = impulseResponse(kernel, state.get(), 1000);
    std::set<int> positive = {71, 223, 285, 347}, negative = {143, 158, 355, 429};
    for (int i = 0; i < 1000; ++i) {
        // Each tap is scaled by 2/15 and then by the gain of 2, which makes 4/15. The stored
        // offset adds at most about four taps' worth of 0.000001 while the line fills, well inside
        // the tolerance.
        float expected = positive.count(i)   ? 4.0f / 15.0f
                         : negative.count(i) ? -4.0f / 15.0f
                                             : 0.0f;
        ASSERT_NEAR(x[(size_t)i], expected, 1e-5f) << i;
    }
}

TEST(Diffuser, ThirtyTapsAtHalfCutoff) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeDiffuser32x, 0.5f, 0.0f, state.get());
    const float* w = state->w;
    EXPECT_EQ(w[kDiffuserWordTapCount], 30.0f);
    EXPECT_EQ(w[kDiffuserWordOutScale], 0.06666667f);
    EXPECT_EQ((int)w[kDiffuserWordSpread], 5733);
    std::set<int> taps;
    for (int i = 0; i < 30; ++i) taps.insert((int)w[kDiffuserWordTapDelays + i]);
    // The count of 30 peaks at the end relies on this: two taps at one delay would merge into one
    // peak or cancel.
    ASSERT_EQ(taps.size(), 30u);
    EXPECT_EQ(*taps.begin(), 2106);
    EXPECT_EQ(*taps.rbegin(), 10089);

    std::vector<float> x = impulseResponse(kernel, state.get(), 11000);
    int nonzero = 0;
    for (int i = 0; i < 11000; ++i) {
        // Tap peaks are about 0.133, while the offset leaves only millionths, so this threshold
        // separates them cleanly.
        if (std::fabs(x[(size_t)i]) < 1e-4f) continue;
        ++nonzero;
        // Looks the position up in the table to learn the slot, since the slot decides the sign. A
        // peak at no tap gives index 30 and fails the next check.
        auto slot =
            std::find(w + kDiffuserWordTapDelays, w + kDiffuserWordTapDelays + 30, (float)i);
        int index = (int)(slot - (w + kDiffuserWordTapDelays));
        ASSERT_LT(index, 30) << i;
        EXPECT_NEAR(x[(size_t)i], index < 15 ? 2.0f / 15.0f : -2.0f / 15.0f, 1e-5f) << i;
    }
    EXPECT_EQ(nonzero, 30);
}

TEST(Diffuser, CoincidingTapsAddUp) {
    auto state = freshRecord();
    designFilter(44100, kTypeCodeDiffuser32x, 0.0f, 0.0f, state.get());
    // The short spread at cutoff 0 makes some delays equal. The design keeps the duplicates, so 30
    // slots hold 28 distinct values and a shared delay is read once per slot.
    std::set<float> taps(state->w + kDiffuserWordTapDelays, state->w + kDiffuserWordTapDelays + 30);
    EXPECT_EQ(taps.size(), 28u);
}

TEST(Diffuser, FeedbackSmoothingBelowAndAbove44100Hz) {
    // 38400 / rate from 44100 Hz up; below that the 44100 Hz value, which
    // keeps the smoother's own pole where the loops stay bounded.
    struct Case {
        int rate;
        float smooth;
    };
    // Without the limit, 8000 Hz would give 38400 / 8000 = 4.8, and the smoother would multiply
    // its memory by 1 - 4.8 = -3.8 per sample and blow up. The rates 44099 and 44100 check that
    // there is no jump at the border.
    for (Case c : {Case{8000, 38400.0f / 44100.0f}, Case{22050, 38400.0f / 44100.0f},
                   Case{38400, 38400.0f / 44100.0f}, Case{44099, 38400.0f / 44100.0f},
                   Case{44100, 38400.0f / 44100.0f}, Case{48000, 0.8f}, Case{96000, 0.4f},
                   Case{192000, 0.2f}})
        for (int code : {kTypeCodeDiffuser32x, kTypeCodeDiffuser8x}) {
            auto state = freshRecord();
            designFilter(c.rate, code, 0.5f, 1.0f, state.get());
            EXPECT_EQ(state->w[kDiffuserWordFeedbackSmooth], c.smooth) << c.rate;
        }
    auto state = freshRecord();
    designFilter(44100, kTypeCodeDiffuser32x, 0.5f, 1.0f, state.get());
    EXPECT_NEAR(state->w[kDiffuserWordFeedbackSmooth], 0.8707f, 1e-4f);
    EXPECT_NEAR(state->w[kDiffuserWordFeedback], 2.0f / 30.0f, 1e-7f);
    // The same record goes from 30 taps to 8, and the full feedback changes from 2/30 to 1/8 with
    // it.
    designFilter(44100, kTypeCodeDiffuser8x, 0.5f, 1.0f, state.get());
    EXPECT_NEAR(state->w[kDiffuserWordFeedback], 1.0f / 8.0f, 1e-7f);
}

TEST(Diffuser, StaysBoundedAtLowRatesWithFullResonance) {
    for (int code : {kTypeCodeDiffuser32x, kTypeCodeDiffuser8x})
        for (int rate : {8000, 22050, 32000, 38400})
            for (float cutoff : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                auto state = freshRecord();
                FilterKernel kernel = designFilter(rate, code, cutoff, 1.0f, state.get());
                // Thirty seconds give a loop that grows slowly time to show itself.
                auto run = runNoise([&](float* b, int n) { kernel(b, n, state.get()); }, 30L * rate,
                                    0.5f, (uint32_t)(rate + code));
                // Needed beside the peak check: NaN never compares greater, so it would leave the
                // peak untouched.
                EXPECT_TRUE(run.finite);
                EXPECT_LT(run.peak, 10.0f) << code << " at " << rate << " Hz, cutoff " << cutoff;
            }
}

TEST(Diffuser, ResetKeepsTheTapTableAndClearsTheRest) {
    for (int code : {kTypeCodeDiffuser32x, kTypeCodeDiffuser8x}) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(44100, code, 0.3f, 0.8f, state.get());
        Noise noise(6);
        std::vector<float> x = noise.block(3000, 0.5f);
        kernel(x.data(), 3000, state.get());
        auto before = copyRecord(*state);
        resetFilterState(state.get());
        int n = (int)state->w[kDiffuserWordTapCount];
        for (int i = 0; i < kFilterStateWords; ++i) {
            // Kept are the first 20 words, the n tap delays, and whatever lies past the delay
            // line, which fills words 4000 to 36767. The write position, feedback memory and line
            // must read 0.
            bool design = i < 20 ||
                          (i >= kDiffuserWordTapDelays && i < kDiffuserWordTapDelays + n) ||
                          i > 36767;
            ASSERT_EQ(state->w[i], design ? before->w[i] : 0.0f) << code << " word " << i;
        }
        // The reset record answers the same impulse as a fresh design.
        auto fresh = freshRecord();
        designFilter(44100, code, 0.3f, 0.8f, fresh.get());
        std::vector<float> a = impulseResponse(kernel, state.get(), 4000);
        std::vector<float> b = impulseResponse(kernel, fresh.get(), 4000);
        EXPECT_TRUE(sameBits(a.data(), b.data(), 4000));
    }
}

TEST(Diffuser, RedesignSwapsTheTapsAndKeepsTheMemory) {
    auto state = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeDiffuser8x, 0.2f, 0.5f, state.get());
    Noise noise(8);
    std::vector<float> x = noise.block(2000, 0.5f);
    kernel(x.data(), 2000, state.get());
    auto before = copyRecord(*state);
    // No reset between the designs: the new taps go on reading the audio already in the line, so a
    // change of cutoff does not cut the sound off.
    designFilter(44100, kTypeCodeDiffuser8x, 0.6f, 0.5f, state.get());
    EXPECT_NE(state->w[kDiffuserWordTapDelays], before->w[kDiffuserWordTapDelays]);
    EXPECT_EQ(state->w[kDiffuserWordWritePos], before->w[kDiffuserWordWritePos]);
    EXPECT_EQ(state->w[kDiffuserWordFeedbackMemory], before->w[kDiffuserWordFeedbackMemory]);
    EXPECT_TRUE(sameBits(state->w + 4000, before->w + 4000, 32768));
}

TEST(DelayTypes, EmptyBlockChangesNothing) {
    for (int code : {kTypeCodeDelay, kTypeCodeDiffuser32x, kTypeCodeDiffuser8x})
        expectEmptyBlockChangesNothing(code, 2, 700);
}

TEST(DelayTypes, StayFiniteOnNoiseAtEverySetting) {
    // Only finiteness is required here; peaks above 1000 are just printed. The limit on the
    // diffusers' peak is tested separately above.
    for (int code : {kTypeCodeDelay, kTypeCodeDiffuser32x, kTypeCodeDiffuser8x})
        expectFiniteOnNoiseAtEverySetting(code);
}

}  // namespace
