/*
 * Checks the comb filter types in two layers. The CombDesign tests compare the words designFilter
 * writes into a zeroed record with worked values. The CombKernel tests run the returned kernel in
 * place on a buffer, with that same record as its memory, and look for echoes at multiples of the
 * designed delay. They take the echo positions from the record's own length word, so a wrong
 * length shows up in the design tests, not here.
 */
#include "dsp/comb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/glided_delay.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using namespace delay_mod_test;

constexpr int kCombCodes[] = {kTypeCodeResonator, kTypeCodeComb2x, kTypeCodeComb3x,
                              kTypeCodeComb5x};

TEST(CombDesign, LengthsFeedbackAndGain) {
    struct Case {
        int code, rate;
        float cutoff, resonance;
        float length, lengthTolerance, feedback, gain, stateClass;
    };
    const float combGainAtFull = fastExp(-2.0f);
    // The comb lengths are fixed times: 294.588 / 44100 is 6.68 ms, and 96000 × 0.00668 gives the
    // 641.28 of the next row. Feedback is 0.99 × 0.75 = 0.7425 at resonance 0.5.
    const Case cases[] = {
        {kTypeCodeResonator, 44100, 1.0f, 0.5f, 1.1111f, 0.001f, NAN, NAN, 4},
        {kTypeCodeResonator, 48000, 1.0f, 0.5f, 1.2094f, 0.001f, NAN, NAN, 4},
        {kTypeCodeResonator, 44100, 0.0f, 0.5f, 438.4f, 0.1f, NAN, NAN, 4},
        {kTypeCodeResonator, 44100, 0.3f, 1.0f, NAN, 0, 1.0f, 0.08f, 4},
        {kTypeCodeResonator, 44100, 0.5f, 0.0f, 21.9f, 0.1f, 0.0f, 0.8f, 4},
        {kTypeCodeComb2x, 44100, 0.0f, 0.0f, 294.588f, 0.001f, 0.0f, 1.5f, 5},
        {kTypeCodeComb2x, 96000, 0.0f, 1.0f, 641.28f, 0.01f, 0.99f, 1.5f * combGainAtFull, 5},
        {kTypeCodeComb3x, 44100, 0.0f, 0.0f, 220.941f, 0.001f, 0.0f, 0.7f, 6},
        {kTypeCodeComb3x, 44100, 1.0f, 1.0f, 0.441f, 0.001f, 0.99f, 0.7f * combGainAtFull, 6},
        {kTypeCodeComb5x, 44100, 0.0f, 0.0f, 441.882f, 0.001f, 0.0f, 0.5f, 6},
        {kTypeCodeComb5x, 44100, 0.0f, 0.5f, 441.882f, 0.001f, 0.7425f, 0.5f * fastExp(-0.5f), 6},
    };
    for (const Case& c : cases) {
        auto state = freshRecord();
        designFilter(c.rate, c.code, c.cutoff, c.resonance, state.get());
        const float* w = state->w;
        std::string where = "code " + std::to_string(c.code) + " cutoff " +
                            std::to_string(c.cutoff) + " rate " + std::to_string(c.rate);
        // NAN in a row means the value is not checked there. It has to be caught with isnan, since
        // NaN equals nothing, itself included, and EXPECT_NEAR against it would fail.
        if (!std::isnan(c.length)) {
            EXPECT_NEAR(w[kGlideWordDelayLength], c.length, c.lengthTolerance) << where;
        }
        if (!std::isnan(c.feedback)) {
            EXPECT_NEAR(w[kGlideWordFeedback], c.feedback, 1e-6f) << where;
        }
        if (!std::isnan(c.gain)) {
            EXPECT_NEAR(w[kWordGain], c.gain, 1e-6f) << where;
        }
        EXPECT_EQ(w[kWordStateClass], c.stateClass) << where;
        // A cleared record: no glide, the new length applies at once.
        EXPECT_EQ(w[kGlideWordPrevDelayLength], 0.0f);
        EXPECT_EQ(w[kGlideWordGlideLength], 0.0f);
    }
}

TEST(CombDesign, ResonatorFeedbackFallsShortInProportionToTheDelayTime) {
    // 1 - 4410·(L/sr)·(1 - q)³: the same decay per second at every rate.
    for (int rate : {44100, 96000})
        for (float q : {0.8f, 0.9f}) {
            auto state = freshRecord();
            designFilter(rate, kTypeCodeResonator, 0.2f, q, state.get());
            float length = state->w[kGlideWordDelayLength];
            float expected = 1.0f - 4410.0f * (length / (float)rate) * std::pow(1.0f - q, 3.0f);
            EXPECT_NEAR(state->w[kGlideWordFeedback], expected, 1e-5f);
            // Gain falls as feedback rises: 0.8 at feedback 0, 0.08 at feedback 1.
            EXPECT_NEAR(state->w[kWordGain], (1.0f - 0.9f * expected) * 0.8f, 1e-6f);
        }
}

TEST(CombKernel, ImpulseReachesEachMultipleOfTheDelay) {
    // Resonance 0: no feedback, so an impulse gives the input term at 0 and
    // each tap m·D split over two samples by its own fraction.
    struct Case {
        int code;
        float cutoff;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {kTypeCodeResonator, 0.5f, {0.8f, -0.8f}},
        {kTypeCodeComb2x, 0.0f, {0.75f, 0.75f}},
        {kTypeCodeComb3x, 0.0f, {0.7f, -0.7f, 0.7f}},
        {kTypeCodeComb5x, 0.0f, {0.5f, -0.5f, 0.5f, -0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(44100, c.code, c.cutoff, 0.0f, state.get());
        float d = state->w[kGlideWordDelayLength];
        // Long enough for the farthest tap, 4 × 441.882 = 1767.5 for the 5x comb.
        std::vector<float> x(2000, 0.0f);
        x[0] = 1.0f;
        kernel(x.data(), 2000, state.get());
        EXPECT_NEAR(x[0], c.weights[0], 1e-5f) << c.code;
        std::vector<bool> expected(2000, false);
        expected[0] = true;
        for (size_t m = 1; m < c.weights.size(); ++m) {
            double e = (double)((float)m * d);
            int i = (int)e;
            // For the 3x comb's first tap, e = 220.941: sample 220 gets -0.7 × 0.059 and sample
            // 221 gets -0.7 × 0.941.
            double phi = e - i;
            EXPECT_NEAR(x[(size_t)i], c.weights[m] * (1.0 - phi), 1e-4) << c.code << " tap " << m;
            EXPECT_NEAR(x[(size_t)(i + 1)], c.weights[m] * phi, 1e-4) << c.code << " tap " << m;
            expected[(size_t)i] = expected[(size_t)(i + 1)] = true;
        }
        for (int i = 0; i < 2000; ++i) {
            if (!expected[(size_t)i]) {
                ASSERT_LT(std::fabs(x[(size_t)i]), 1e-5f) << c.code << " at " << i;
            }
        }
    }
}

// The area of the echo around n·D: the interpolation spreads an echo over
// neighbouring samples but keeps its sum.
float echoArea(const std::vector<float>& x, double center) {
    // No bounds check: center must lie at least 8 samples inside both ends of x. Seventeen samples
    // are summed because each trip round the loop spreads the echo a little further.
    double sum = 0;
    for (int i = (int)center - 8; i <= (int)center + 8; ++i) sum += x[(size_t)i];
    return (float)sum;
}

TEST(CombKernel, FeedbackRepeatsTheEchoes) {
    // Resonator at resonance 1: feedback 1 and gain 0.08; the echoes
    // alternate in sign without decaying. "Comb 2x" at resonance 1: each
    // echo is 0.99 times the one before.
    auto resonator = freshRecord();
    FilterKernel kernel = designFilter(44100, kTypeCodeResonator, 0.0f, 1.0f, resonator.get());
    double d = resonator->w[kGlideWordDelayLength];
    std::vector<float> x(20 * 439, 0.0f);
    x[0] = 1.0f;
    kernel(x.data(), (int)x.size(), resonator.get());
    // The expected 0.16 is twice the gain of 0.08. Odd echoes are negative.
    for (int n = 1; n < 19; ++n)
        EXPECT_NEAR(echoArea(x, n * d), n % 2 ? -0.16f : 0.16f, 1e-3f) << n;

    auto comb = freshRecord();
    kernel = designFilter(44100, kTypeCodeComb2x, 0.0f, 1.0f, comb.get());
    d = comb->w[kGlideWordDelayLength];
    std::vector<float> y(12 * 295, 0.0f);
    y[0] = 1.0f;
    kernel(y.data(), (int)y.size(), comb.get());
    // Dividing neighbouring echoes cancels the gain and leaves the feedback. The loop starts at 2
    // because n = 1 would centre the divisor's window on 0 and read before the buffer.
    for (int n = 2; n < 11; ++n)
        EXPECT_NEAR(echoArea(y, n * d) / echoArea(y, (n - 1) * d), 0.99f, 1e-4f) << n;
}

TEST(CombKernel, StaysFiniteOnNoiseAtEverySetting) {
    // Each code takes 36 runs of five seconds, about 16 million samples, so a new code here
    // lengthens the test noticeably.
    for (int code : kCombCodes) expectFiniteOnNoiseAtEverySetting(code);
}

}  // namespace
