/*
 * Checks the state-variable filter in two ways: the numbers its design writes into the state
 * words, and the output its kernels make from them. Design tests compare single words with closed
 * formulas. Signal tests run a designed filter to a steady output or against two plain recursions,
 * which read their coefficients from the same words and keep their memory there. Formulas and
 * recursions repeat the tested arithmetic, so a change of tuning must be made on both sides.
 */
#include "dsp/svf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "tests/dsp/kernel_identity.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::design;
using filter_test::Designed;

// The recursions read straight off the record, one sample at a time.
void svfReference(float* samples, int count, FilterState* state) {
    float* w = state->w;
    for (int i = 0; i < count; ++i) {
        // The order matters: w[20] takes the previous sample's w[21], w[22] the new w[20] but
        // still the old w[21], and w[21] the new w[22]. From a zero state with w[9] = w[11] = 1
        // and w[10] = 0.5, a constant input of 1 gives w[21] about 0.5, then w[20] 0.25, w[22]
        // 0.25 and w[21] 0.625.
        w[20] = w[20] + w[10] * w[21];
        w[22] = (samples[i] + 1e-6f) * w[9] - w[20] - w[11] * w[21];
        w[21] = w[21] + w[10] * w[22];
        samples[i] = w[20] * w[12] + w[21] * w[13] + w[22] * w[14];
    }
}

void saturatingSvfReference(float* samples, int count, FilterState* state) {
    float* w = state->w;
    for (int i = 0; i < count; ++i) {
        float t = (w[10] * w[21] + w[20]) * (2.0f * w[10] + 1.0f);
        // Small sums are amplified by 1 + 2·w[10], large ones level off toward 1 / (2·w[10]). With
        // w[10] = 0.5 a sum of 1 makes t = 2 and w[20] = 2 / 3.
        w[20] = t / (absBits(t) * 2.0f * w[10] + 1.0f);
        w[22] = (samples[i] + 1e-6f) * w[9] - w[20] - w[11] * w[21];
        w[21] = w[21] + w[10] * w[22];
        // The w[21] term comes first here, unlike in svfReference. Float addition rounds at each
        // step, so another order could change the last bit and fail the bit-for-bit comparison.
        samples[i] = (w[21] * w[13] + w[20] * w[12] + w[22] * w[14]) * 0.25f;
    }
}

struct SvfType {
    const char* name;
    int code;
    bool saturating;
    float mix[3];
};

constexpr SvfType kSvfTypes[] = {
    {"LP 12dB", 28, false, {1, 0, 0}},  {"HP 12dB", 29, false, {0, 0, 1}},
    {"BP 6dB", 30, false, {0, 1, 0}},   {"LP Analog", 80, true, {1, 0, 0}},
    {"HP Analog", 81, true, {0, 0, 1}}, {"BP Analog", 82, true, {0, 1, 0}},
    {"BR Analog", 83, true, {1, 0, 1}},
};

// The cutoff as a fraction of the rate, recovered from f = 2·sin(pi·F).
double frequencyOf(const FilterState& s) {
    return std::asin(s.w[kSvfWordF] / 2.0) / std::numbers::pi;
}

TEST(StateVariable, EachTypeDesignsItsKernelMixAndStateClass) {
    for (const SvfType& t : kSvfTypes) {
        Designed d = design(t.code, 0.6f, 0.3f, 44100);
        EXPECT_EQ(d.kernel, t.saturating ? saturatingSvfKernel : svfKernel) << t.name;
        EXPECT_EQ(d.state->w[kWordStateClass], 3.0f) << t.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.state->w[kSvfWordLowMix + i], t.mix[i]) << t.name;
    }
}

TEST(StateVariable, PlainFilterFrequencyLimitRisesWithResonance) {
    struct Case {
        float cutoff, resonance;
        double expectedF;
    };
    // The limit grows from 0.17 with the square of the bent resonance, which stops at 0.9: 0.17 +
    // 0.28 · 0.81 = 0.3968. Cutoff 0.5 lies below both ends of that range, so resonance must not
    // move it.
    const double open = 0.17 + 0.28 * 0.9 * 0.9;  // about 0.397 of the rate
    for (Case c : {Case{1.0f, 0.0f, 0.17}, Case{0.9f, 0.0f, 0.17}, Case{1.0f, 1.0f, open},
                   Case{0.5f, 0.0f, normalizedCutoff(0.5f, 44100)},
                   Case{0.5f, 1.0f, normalizedCutoff(0.5f, 44100)}}) {
        Designed d = design(28, c.cutoff, c.resonance, 44100);
        EXPECT_NEAR(frequencyOf(*d.state), c.expectedF, 2e-5)
            << "c " << c.cutoff << " r " << c.resonance;
    }
    // At resonance 0 the low-pass cannot open beyond about 7.5 kHz at 44.1 kHz.
    Designed closed = design(28, 1.0f, 0.0f, 44100);
    EXPECT_NEAR(frequencyOf(*closed.state) * 44100, 7497.0, 1.0);
}

TEST(StateVariable, ResonanceIsBentByTheCutoff) {
    // At cutoff 0 and full resonance rq = fastExp(-0.5) ≈ 0.6146 for both
    // forms (the analog one squares r, which changes nothing at r = 1); at
    // cutoff 1 it reaches the 0.9 limit.
    for (int code : {28, 29, 30, 81, 82, 83}) {
        EXPECT_NEAR(design(code, 0.0f, 1.0f, 44100).state->w[kSvfWordQ], 1.0f - 0.6146f, 1e-4f)
            << code;
        EXPECT_NEAR(design(code, 1.0f, 1.0f, 44100).state->w[kSvfWordQ], 0.1f, 1e-6f) << code;
    }
    // The analog forms take the resonance squared.
    EXPECT_NEAR(design(81, 1.0f, 0.5f, 44100).state->w[kSvfWordQ], 0.75f, 1e-6f);
    // At cutoff 1 the resonance goes in unbent: 1 − 0.5² = 0.75 for the analog form, 1 − 0.5 = 0.5
    // for the plain one.
    EXPECT_NEAR(design(29, 1.0f, 0.5f, 44100).state->w[kSvfWordQ], 0.5f, 1e-6f);
}

TEST(StateVariable, AnalogGains) {
    struct Case {
        int code;
        float resonance;
        float gain;
    };
    for (Case c :
         {Case{80, 1.0f, 0.55f}, Case{81, 1.0f, 1.1f}, Case{82, 1.0f, 1.1f}, Case{80, 0.0f, 1.0f},
          Case{81, 0.0f, 2.0f}, Case{83, 0.0f, 2.0f}, Case{83, 0.5f, 2.0f}, Case{83, 1.0f, 2.0f}})
        EXPECT_NEAR(design(c.code, 1.0f, c.resonance, 44100).state->w[kWordGain], c.gain, 1e-6f)
            << c.code << " r " << c.resonance;
}

TEST(StateVariable, AnalogLowPassResonanceScaleFollowsItsTable) {
    // q = 1 - k·rq with k interpolated over 0.6, 0.3, 0.36, 0.59, 0.72, 1, 1
    // in steps of 0.05 of the rate.
    const double table[7] = {0.6, 0.3, 0.36, 0.59, 0.72, 1.0, 1.0};
    for (int rate : {44100, 96000}) {
        for (float c : {0.0f, 0.5f, 0.8f, 0.95f, 1.0f}) {
            Designed d = design(80, c, 1.0f, rate);
            double rq = std::min(0.9, (double)fastExp(-0.5f * (1.0f - c)));
            double F = std::min((double)normalizedCutoff(c, rate), 0.17 + 0.1 * rq * rq);
            // F is at most 0.17 + 0.1 · 0.81 = 0.251, so J is at most 5 and J + 1 stays inside the
            // seven entries. At cutoff 1 and 44.1 kHz F · 20 is 5.02, k is 1 and the expected word
            // is 1 − 0.9 = 0.1.
            int J = (int)(F * 20);
            double dd = F * 20 - J;
            double k = (1 - dd) * table[J] + dd * table[J + 1];
            EXPECT_NEAR(d.state->w[kSvfWordQ], 1.0 - k * rq, 1e-5) << rate << " c " << c;
        }
    }
}

TEST(StateVariable, PlainFiltersSettleOnConstantInput) {
    for (float r : {0.0f, 0.5f, 1.0f}) {
        for (float c : {0.2f, 0.6f, 1.0f}) {
            Designed lp = design(28, c, r, 44100);
            float gain = lp.state->w[kWordGain];
            // In a steady state w[21] must be 0, or w[20] would still move, and w[22] must be 0,
            // or w[21] would. What remains is w[20], the offset input times the gain, so the
            // band-pass and high-pass below settle at 0.
            EXPECT_NEAR(filter_test::settle(lp, 0.3f, 1 << 16), (0.3f + 1e-6f) * gain, 2e-6f)
                << "c " << c << " r " << r;
            EXPECT_NEAR(filter_test::settle(design(29, c, r, 44100), 0.3f, 1 << 16), 0.0f, 1e-6f);
            EXPECT_NEAR(filter_test::settle(design(30, c, r, 44100), 0.3f, 1 << 16), 0.0f, 1e-6f);
        }
    }
    EXPECT_EQ(design(28, 0.5f, 0.0f, 44100).state->w[kWordGain], 1.0f);
}

TEST(StateVariable, AnalogLowPassSustainsItselfOnSilence) {
    // The first stage's small-signal gain 1 + 2f lets the 1e-6 offset tip the
    // filter into a self-sustained state.
    Designed still = design(80, 0.5f, 0.0f, 44100);
    const double f = still.state->w[kSvfWordF];
    EXPECT_NEAR(f, 0.1432, 1e-4);
    // At rest w[22] is 0, and with resonance 0 and no input w[20] = −w[21] = a. Putting a · (1 −
    // f) through the saturation and solving for a gives (1 − 2f) / (2(1 − f)(1 + 2f)), about 0.324
    // for f = 0.1432; the kernel's factor 0.25 makes it 0.081.
    const double expected = 0.25 * (1 - 2 * f) / (2 * (1 - f) * (1 + 2 * f));
    EXPECT_NEAR(filter_test::settle(still, 0.0f, 1 << 17), expected, 1e-5);
    EXPECT_NEAR(expected, 0.081, 5e-4);

    // At full resonance it oscillates, peaking near 0.14.
    Designed ringing = design(80, 0.5f, 1.0f, 44100);
    filter_test::settle(ringing, 0.0f, 1 << 17);
    std::vector<float> block(1 << 14, 0.0f);
    ringing.run(block);
    float peak = 0.0f, lowest = 0.0f;
    for (float y : block) peak = std::max(peak, std::fabs(y)), lowest = std::min(lowest, y);
    EXPECT_NEAR(peak, 0.14f, 0.005f);
    EXPECT_LT(lowest, -0.05f);  // a swing, not a constant
}

TEST(StateVariable, KernelsMatchThePlainRecursionBitForBit) {
    uint32_t seed = 100;
    for (const SvfType& t : kSvfTypes) {
        SCOPED_TRACE(t.name);
        filter_test::expectKernelMatchesReference(
            t.code, t.saturating ? saturatingSvfReference : svfReference, seed++);
    }
}

}  // namespace
