#include "dsp/ladder.h"

#include <gtest/gtest.h>

#include "dsp/filter_design.h"
#include "tests/dsp/kernel_identity.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::design;
using filter_test::Designed;

// The ladder read straight off the record, one sample at a time.
void ladderReference(float* samples, int count, FilterState* state) {
    float* w = state->w;
    const float a = w[10], p = w[11], k = w[12];
    for (int i = 0; i < count; ++i) {
        float u[5];
        u[0] = samples[i] + 1e-6f - k * w[24];
        w[20] = u[0];
        for (int j = 1; j <= 4; ++j) {
            u[j] = (u[j - 1] + w[29 + j]) * a - p * w[20 + j];
            w[29 + j] = u[j - 1];
            w[20 + j] = u[j];
        }
        samples[i] =
            (w[13] * u[0] + w[14] * u[1] + w[15] * u[2] + w[16] * u[3] + w[17] * u[4]) * w[9];
    }
}

TEST(Ladder, DesignsTuningFeedbackAndGain) {
    struct Case {
        float cutoff, resonance;
        int rate;
        float p, a, k, gain;
        float tolerance;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 44100, -0.85372f, 0.073138f, 1.69185f, 1.46343f, 2e-5f},
        {0.0f, 1.0f, 44100, -0.98984f, 0.00508f, 3.81719f, 1.99492f, 2e-5f},
        // F·20 falls just below 9 in single precision: J = 8.
        {1.0f, 1.0f, 44100, 0.976f, 0.988f, 0.96f, 1.012f, 1e-4f},
        // F above 0.499 is held there: J = 9, d = 0.98.
        {1.0f, 0.0f, 22050, 0.99952f, 0.99976f, 0.0f, 1.0f, 1e-5f},
        {1.0f, 1.0f, 32000, 0.99952f, 0.99976f, 0.75616f, 1.00024f, 1e-5f},
    };
    for (const Case& c : cases) {
        Designed d = design(42, c.cutoff, c.resonance, c.rate);
        const float* w = d.state->w;
        SCOPED_TRACE(testing::Message()
                     << "c " << c.cutoff << " r " << c.resonance << " @" << c.rate);
        EXPECT_EQ(d.kernel, ladderKernel);
        EXPECT_EQ(w[kWordStateClass], 10.0f);
        EXPECT_NEAR(w[kLadderWordP], c.p, c.tolerance);
        EXPECT_NEAR(w[kLadderWordA], c.a, c.tolerance);
        EXPECT_NEAR(w[kLadderWordK], c.k, c.tolerance);
        EXPECT_NEAR(w[kWordGain], c.gain, c.tolerance);
        // "LP Moog" takes the fourth stage alone.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(w[kLadderWordMix + i], i == 4 ? 1.0f : 0.0f);
    }
}

TEST(Ladder, WithoutResonanceFourUnityStagesPassDc) {
    for (float c : {0.0f, 0.5f, 1.0f}) {
        Designed d = design(42, c, 0.0f, 44100);
        EXPECT_EQ(d.state->w[kLadderWordK], 0.0f);
        EXPECT_EQ(d.state->w[kWordGain], 1.0f);
        // A stage with its pole near -1 (low cutoffs) magnifies the rounding
        // of its recursion: at cutoff 0 the DC gain is 1 - 1.6e-5.
        EXPECT_NEAR(filter_test::settle(d, 0.4f, 1 << 17), 0.4f + 1e-6f, 0.4f * 2.5e-5f) << c;
        Designed silent = design(42, c, 0.0f, 44100);
        EXPECT_NEAR(filter_test::settle(silent, 0.0f, 1 << 17), 1e-6f, 2e-11f) << c;
    }
}

TEST(Ladder, ResonancePeaksNearTheCutoff) {
    // Full feedback at mid cutoff rings: the response near the tuned
    // frequency towers over DC.
    Designed d = design(42, 0.6f, 0.9f, 44100);
    auto h = filter_test::impulseResponse(d, 1 << 15);
    double f = normalizedCutoff(0.6f, 44100);
    double peak = 0.0;
    for (double probe = 0.5 * f; probe < 2.0 * f; probe += f / 200)
        peak = std::max(peak, filter_test::magnitudeAt(h, probe));
    EXPECT_GT(peak, 4.0 * filter_test::magnitudeAt(h, 0.0));
}

TEST(Ladder, KernelMatchesThePlainLadderBitForBit) {
    filter_test::expectKernelMatchesReference(42, ladderReference, 200);
}

}  // namespace
