/*
 * Checks a phaser that sends the input through two identical all-pass sections and outputs the
 * input plus the second section minus the first. Its design words, its answer to constant input,
 * its peak and notches, and its bits against a plain loop are tested in turn. The notch test takes
 * the section coefficients from the record to find where the notches must lie, then measures the
 * kernel's impulse response at those frequencies.
 */
#include "dsp/phaser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/biquad.h"
#include "dsp/filter_design.h"
#include "tests/dsp/kernel_identity.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::design;
using filter_test::Designed;
using filter_test::magnitudeAt;

// The phaser read straight off the record, one sample at a time.
void phaserReference(float* samples, int count, FilterState* state) {
    float* w = state->w;
    for (int i = 0; i < count; ++i) {
        float t = samples[i] + 0.000001f;
        float u = w[10] * t + w[30] + w[32];
        // w[32] takes the old w[31] before that is recomputed, which gives this term its second
        // sample of delay; swapping the lines would lose it.
        w[32] = w[31];
        w[30] = w[13] * u + w[11] * t;
        w[31] = w[14] * u + w[12] * t;
        float v = w[20] * u + w[40] + w[42];
        w[42] = w[41];
        w[40] = w[23] * v + w[21] * u;
        w[41] = w[24] * v + w[22] * u;
        // u has passed one section and v both. At DC u and v equal t and the sum is t; at the
        // centre u is -t and v is t, so it is 3t.
        samples[i] = (t + v - u) * w[9];
    }
}

TEST(Phaser, DesignsOneAllPassTwice) {
    for (float c : {0.0f, 0.4f, 1.0f}) {
        for (float r : {0.0f, 0.6f, 1.0f}) {
            Designed d = design(23, c, r, 48000);
            const float* w = d.state->w;
            EXPECT_EQ(d.kernel, phaserKernel);
            EXPECT_EQ(w[kWordStateClass], 2.0f);
            EXPECT_EQ(w[kWordGain], 1.0f);
            float section[5];
            // The section is designed with the resonance squared, so 0.6 goes in as 0.36.
            designBiquadSection(kSectionAllPass, c, r * r, section, 48000);
            EXPECT_TRUE(filter_test::sameBits(w + kBiquadSectionA, section, 5));
            EXPECT_TRUE(filter_test::sameBits(w + kBiquadSectionB, w + kBiquadSectionA, 5));
            EXPECT_EQ(w[12], 1.0f);  // c2 = (1 + alpha)/(1 + alpha)

            auto right = filter_test::zeroedRecord();
            // The coefficients of both sections have to reach the second record.
            copyFilterDesign(d.state.get(), right.get());
            EXPECT_TRUE(filter_test::sameBits(right->w + 10, w + 10, 5));
            EXPECT_TRUE(filter_test::sameBits(right->w + 20, w + 20, 5));
        }
    }
}

TEST(Phaser, ConstantInputSettlesToUnityWithTheOffset) {
    for (float c : {0.5f, 0.8f, 1.0f}) {
        Designed d = design(23, c, 0.5f, 44100);
        EXPECT_NEAR(filter_test::settle(d, 1.0f, 1 << 17), 1.000001f, 3e-7f) << c;
    }
    // Towards the bottom of the range both all-pass sums at DC shrink with
    // (2·pi·f)², and single-precision coefficients leave a small error.
    for (float c : {0.0f, 0.2f}) {
        Designed d = design(23, c, 0.5f, 44100);
        EXPECT_NEAR(filter_test::settle(d, 1.0f, 1 << 17), 1.000001f, 1e-4f) << c;
    }
}

// Phase of one section, unwrapped into (-360°, 0°]: it falls monotonically
// from 0 at DC through -180° at the centre.
double sectionPhaseDegrees(const float* c, double frequency) {
    // std::arg answers within ±180°, so the half above the centre comes back positive and is moved
    // down by a full turn: 60° becomes -300°.
    double phase = std::arg(filter_test::sectionResponse(c, frequency)) * 180.0 / std::numbers::pi;
    return phase > 0.0 ? phase - 360.0 : phase;
}

// The frequency between lo and hi where one section's phase crosses target.
double phaseCrossing(const float* c, double target, double lo, double hi) {
    // Bisection that relies on the falling phase: a phase still above the target puts the crossing
    // higher, so lo moves up. The target must be crossed between lo and hi. Sixty halvings use up
    // the precision of a double.
    for (int i = 0; i < 60; ++i) {
        double mid = 0.5 * (lo + hi);
        (sectionPhaseDegrees(c, mid) > target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(Phaser, PeaksThreefoldAtTheCutoffBetweenTwoNotches) {
    for (float c : {0.3f, 0.6f}) {
        for (float r : {0.0f, 0.7f}) {
            Designed d = design(23, c, r, 44100);
            auto h = filter_test::impulseResponse(d, 1 << 14);
            const float* section = d.state->w + kBiquadSectionA;
            double f = normalizedCutoff(c, 44100);
            SCOPED_TRACE(testing::Message() << "c " << c << " r " << r);
            EXPECT_NEAR(magnitudeAt(h, f), 3.0, 0.01);
            EXPECT_NEAR(magnitudeAt(h, 0.0), 1.0, 1e-3);
            EXPECT_NEAR(magnitudeAt(h, 0.5), 1.0, 1e-3);
            // |2·cos(phi) - 1| vanishes at -60° below the centre and -300° above.
            double lowNotch = phaseCrossing(section, -60.0, 1e-6, f);
            double highNotch = phaseCrossing(section, -300.0, f, 0.5);
            EXPECT_LT(lowNotch, f);
            EXPECT_GT(highNotch, f);
            EXPECT_LT(magnitudeAt(h, lowNotch), 1e-3);
            EXPECT_LT(magnitudeAt(h, highNotch), 1e-3);
        }
    }
    // Resonance pulls the notches towards the centre.
    auto notchSpan = [](float r) {
        Designed d = design(23, 0.5f, r, 44100);
        const float* section = d.state->w + kBiquadSectionA;
        double f = normalizedCutoff(0.5f, 44100);
        // Ratio of the upper to the lower notch frequency: 1 would mean both notches meet at the
        // centre, and full resonance brings them within one percent.
        return phaseCrossing(section, -300.0, f, 0.5) / phaseCrossing(section, -60.0, 1e-6, f);
    };
    EXPECT_GT(notchSpan(0.0f), notchSpan(0.5f));
    EXPECT_GT(notchSpan(0.5f), notchSpan(0.9f));
    EXPECT_LT(notchSpan(1.0f), 1.01);
}

TEST(Phaser, KernelMatchesThePlainSectionsBitForBit) {
    filter_test::expectKernelMatchesReference(23, phaserReference, 300);
}

}  // namespace
