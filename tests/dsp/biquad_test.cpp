/*
 * Checks the biquad filters at three levels: the designer that turns a position and an amount into
 * five coefficients, the recipes that combine two such sections into a record, and the kernels
 * that run the record over samples. Expected gains are worked out from the shape parameters, then
 * compared with the response computed from the coefficients or measured from the kernel's output.
 * Frequencies in these responses are fractions of the sample rate, so 0.5 is Nyquist. Running a
 * kernel changes the state in its record, so tests that need a fresh start design the filter
 * again. The two plain recursions serve as the bit-exact standard for the kernels.
 */
#include "dsp/biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "tests/dsp/filter_type_lists.h"
#include "tests/dsp/kernel_identity.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::design;
using filter_test::Designed;
using filter_test::magnitudeAt;
using filter_test::sectionResponse;

// The section recursion read straight off the record, word by word, one
// sample at a time: what the kernels must reproduce bit for bit.
void biquadSeriesReference(float* samples, int count, FilterState* state) {
    // Words 10 to 14 and 20 to 24 hold the sections as b0, b1, b2, a1, a2, with feedback added
    // rather than subtracted. Words 30 to 32 and 40 to 42 carry their state, and word 9 scales the
    // output.
    float* w = state->w;
    for (int i = 0; i < count; ++i) {
        // The offset goes in ahead of the filter, so it is filtered like signal: a type that
        // passes DC puts out 1e-6 times its gain during silence.
        float x = samples[i] + 1e-6f;
        // The sum is rounded from left to right. Regrouping its terms is equal on paper but can
        // change the last bit, which the comparison with the kernels would report.
        float y1 = w[10] * x + w[30] + w[32];
        // The second-order terms need two samples of delay: they are stored in word 31, move to
        // word 32 one sample later and are used in the sample after that. This move must come
        // before word 31 is overwritten below.
        w[32] = w[31];
        float y2 = w[20] * y1 + w[40] + w[42];
        w[42] = w[41];
        w[40] = w[23] * y2 + w[21] * y1;
        w[41] = w[24] * y2 + w[22] * y1;
        w[30] = w[13] * y1 + w[11] * x;
        w[31] = w[14] * y1 + w[12] * x;
        samples[i] = y2 * w[9];
    }
}

// Both sections read the same x and keep separate state, so neither depends on the other's result.
// Their outputs are added before the gain is applied, whereas in the series form section B is fed
// y1.
void biquadParallelReference(float* samples, int count, FilterState* state) {
    float* w = state->w;
    for (int i = 0; i < count; ++i) {
        float x = samples[i] + 1e-6f;
        float yB = w[20] * x + w[40] + w[42];
        w[42] = w[41];
        w[40] = w[23] * yB + w[21] * x;
        w[41] = w[24] * yB + w[22] * x;
        float yA = w[10] * x + w[30] + w[32];
        w[32] = w[31];
        w[30] = w[13] * yA + w[11] * x;
        w[31] = w[14] * yA + w[12] * x;
        samples[i] = (yB + yA) * w[9];
    }
}

// The code is what design() takes. The parallel flag picks the expected kernel, the reference
// recursion and the way responses combine; stateClass is the value expected in the record's state
// class word. A wrong flag here would compare a filter with the wrong recursion.
struct PairType {
    int code;
    bool parallel;
    int stateClass;
};

// The biquad-pair types (named by filter_test::typeNameOf).
constexpr PairType kPairTypes[] = {
    {0, false, 0},  {1, false, 0},  {2, false, 0},  {3, false, 0},  {4, false, 0},  {6, false, 0},
    {7, false, 0},  {8, false, 0},  {10, false, 0}, {11, false, 0}, {12, false, 0}, {15, true, 1},
    {16, false, 0}, {17, false, 0}, {18, true, 0},  {19, true, 0},  {20, true, 0},  {21, true, 0},
    {22, true, 0},  {26, false, 0}, {27, false, 0}, {65, false, 0}, {66, false, 0}, {70, true, 0},
};

// |gain · H_A · H_B| (series) or |gain · (H_A + H_B)| (parallel) from the
// coefficients in the record.
double pairMagnitude(const FilterState& s, bool parallel, double frequency) {
    // The responses are complex and must be combined before the magnitude is taken: two parallel
    // sections of opposite phase cancel, which adding magnitudes would hide. Filter state plays no
    // part, so the record may already have been run.
    auto a = sectionResponse(s.w + kBiquadSectionA, frequency);
    auto b = sectionResponse(s.w + kBiquadSectionB, frequency);
    return std::abs((double)s.w[kWordGain] * (parallel ? a + b : a * b));
}

// ---------------------------------------------------------------------------
// Section designer

TEST(BiquadSection, LowPassGoldenCoefficients) {
    struct Case {
        float pos;
        float expected[5];
        float tolerance;
    };
    // Both rows can be checked by hand for unity gain at DC, where b0 + b1 + b2 equals 1 - a1 -
    // a2. In the first, 0.00468 + 0.00936 + 0.00468 = 0.01873 and 1 - 1.80736 + 0.82609 = 0.01873.
    // The second row is written to five decimals, hence its wider tolerance.
    const Case cases[] = {
        {0.5f, {0.0046824f, 0.0093648f, 0.0046824f, 1.8073568f, -0.8260865f}, 2e-7f},
        {1.0f, {0.80889f, 1.61777f, 0.80889f, -1.57719f, -0.65836f}, 1e-5f},
    };
    for (const Case& c : cases) {
        float out[5];
        designBiquadSection(kSectionLowPass, c.pos, 0.0f, out, 44100);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(out[i], c.expected[i], c.tolerance) << "pos " << c.pos << " c" << i;
    }
}

TEST(BiquadSection, CutoffPositionToHertz) {
    // normalizedCutoff answers a fraction of the rate, so multiplying by the rate must give the
    // same 1006 Hz at all five rates.
    for (int rate : {22050, 44100, 48000, 96000, 192000})
        EXPECT_NEAR(normalizedCutoff(0.5f, rate) * (float)rate, 1006.0f, 0.5f) << rate;

    // Q = 0.75 at amount 0 and a bilinear low-pass has |H| = Q at its cutoff:
    // pos 1 sits at 19845 Hz, or at 0.45 of the rate when that is lower.
    struct Case {
        int rate;
        double hertz;
    };
    // At 44100 both limits coincide, as 0.45 * 44100 = 19845. At 48000 the rate limit would be
    // 21600, so 19845 still holds; at 8000 the limit is 3600.
    for (Case c : {Case{96000, 19845.0}, Case{48000, 19845.0}, Case{44100, 19845.0},
                   Case{22050, 0.45 * 22050}, Case{8000, 0.45 * 8000}}) {
        float out[5];
        designBiquadSection(kSectionLowPass, 1.0f, 0.0f, out, c.rate);
        EXPECT_NEAR(std::abs(sectionResponse(out, c.hertz / c.rate)), 0.75, 2e-3) << c.rate;
    }
}

// Each section shape at its defining frequencies, against values worked out
// from the shape's parameters independently of the designer's arithmetic.
TEST(BiquadSection, ShapesHaveTheirDefiningGains) {
    const int rate = 44100;
    for (float pos : {0.35f, 0.6f, 0.85f}) {
        for (float g : {0.0f, 0.5f, 1.0f}) {
            const double f = normalizedCutoff(pos, rate);
            const double nyquist = 0.5;
            // Designs the section afresh for each probe, using the position and amount of the
            // enclosing loops.
            auto at = [&](int type, double frequency) {
                float c[5];
                designBiquadSection(type, pos, g, c, rate);
                return std::abs(sectionResponse(c, frequency));
            };
            SCOPED_TRACE(testing::Message() << "pos " << pos << " amount " << g);
            // Bandwidth in octaves to the band-pass peak gain Q.
            auto qOfBandwidth = [&](double bw) {
                // The factor w0 / sin(w0) allows for the bilinear transform squeezing bandwidth
                // near Nyquist. At low frequencies it is close to 1, so two octaves (amount 0)
                // give Q = 1 / (2 * 0.75) = 0.67 and a tenth of an octave (amount 1) gives about
                // 14.4.
                double w0 = 2 * std::numbers::pi * f;
                return 1.0 / (2.0 * std::sinh(std::log(2.0) / 2 * bw * w0 / std::sin(w0)));
            };
            // The shelf height is an exponential in decibels: amount 0 gives 1 dB, a factor of
            // 1.122, so a shelf is not flat even at zero.
            double shelf = std::pow(10.0, fastExp(3.0f * g) / 20.0);

            EXPECT_NEAR(at(kSectionLowPass, 0.0), 1.0, 1e-4);
            // Dividing by the expected gain makes the tolerance relative, which matters because
            // the peak grows steeply with the amount.
            EXPECT_NEAR(at(kSectionLowPass, f) / (0.75 * fastExp(5.0f * g * g)), 1.0, 2e-3);
            EXPECT_NEAR(at(kSectionHighPass, 0.0), 0.0, 1e-4);
            EXPECT_NEAR(at(kSectionHighPass, nyquist), 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionBandPass, 0.0), 0.0, 1e-4);
            EXPECT_NEAR(at(kSectionBandPass, f) / qOfBandwidth(2.0 - 1.9 * g), 1.0, 1e-3);
            // The depth at the centre is the same for all three amounts.
            EXPECT_NEAR(at(kSectionBandCut, f), 1.0 / 18.0, 1e-4);
            EXPECT_NEAR(at(kSectionBandCut, 0.0), 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionLowShelf, 0.0) / shelf, 1.0, 5e-4);
            EXPECT_NEAR(at(kSectionLowShelf, nyquist), 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionHighShelf, 0.0), 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionHighShelf, nyquist) / shelf, 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionPeakQ4, f) / fastExp(5.0f * g * g), 1.0, 1e-4);
            // This peak follows 3g, while the other two follow 5g². At amount 0 all three have a
            // gain of 1.
            EXPECT_NEAR(at(kSectionPeakQ10, f) / fastExp(3.0f * g), 1.0, 1e-4);
            EXPECT_NEAR(at(kSectionPeakQ1, f) / fastExp(5.0f * g * g), 1.0, 1e-4);
            for (double probe : {0.0, 0.3 * f, f, 2.0 * f, nyquist})
                EXPECT_NEAR(at(kSectionAllPass, probe), 1.0, 1e-4) << probe;
        }
    }
}

TEST(BiquadSection, AmountIsClampedAndFrequencyLimited) {
    float low[5], inRange[5];
    designBiquadSection(kSectionPeakQ4, 0.5f, -3.0f, low, 44100);
    designBiquadSection(kSectionPeakQ4, 0.5f, 0.0f, inRange, 44100);
    // Comparing bits is fair because a clamped amount enters the arithmetic as exactly 0 or 1.
    EXPECT_TRUE(filter_test::sameBits(low, inRange, 5));
    designBiquadSection(kSectionPeakQ4, 0.5f, 7.0f, low, 44100);
    designBiquadSection(kSectionPeakQ4, 0.5f, 1.0f, inRange, 44100);
    EXPECT_TRUE(filter_test::sameBits(low, inRange, 5));

    // Far below the range the frequency stops at 0.0001 of the rate, far
    // above at 0.45.
    designBiquadSection(kSectionBandPass, -5.0f, 0.5f, low, 44100);
    designBiquadSection(kSectionBandPass, -9.0f, 0.5f, inRange, 44100);
    EXPECT_TRUE(filter_test::sameBits(low, inRange, 5));
    designBiquadSection(kSectionBandPass, 1.2f, 0.5f, low, 44100);
    designBiquadSection(kSectionBandPass, 3.0f, 0.5f, inRange, 44100);
    EXPECT_TRUE(filter_test::sameBits(low, inRange, 5));
    // Here low holds the design at the upper limit. Equal bits alone would not show that the
    // values are usable numbers.
    for (float c : low) EXPECT_TRUE(std::isfinite(c));
}

// ---------------------------------------------------------------------------
// Recipes

TEST(BiquadPair, EachTypeDesignsItsKernelAndStateClass) {
    for (const PairType& t : kPairTypes) {
        Designed d = design(t.code, 0.4f, 0.6f, 44100);
        EXPECT_EQ(d.kernel, t.parallel ? biquadParallelKernel : biquadSeriesKernel)
            << filter_test::typeNameOf(t.code);
        // The record is made of floats, so the class number is stored and compared as one.
        EXPECT_EQ(d.state->w[kWordStateClass], (float)t.stateClass)
            << filter_test::typeNameOf(t.code);
    }
}

TEST(BiquadPair, LowPassesPassDcWithTheirGain) {
    struct Case {
        int code;
        float cutoff, resonance;
    };
    for (Case c : {Case{0, 0.5f, 0.0f}, Case{0, 0.7f, 0.8f}, Case{8, 0.5f, 0.0f},
                   Case{8, 0.3f, 0.9f}, Case{10, 0.6f, 0.5f}, Case{26, 0.5f, 0.4f}}) {
        Designed d = design(c.code, c.cutoff, c.resonance, 44100);
        float gain = d.state->w[kWordGain];
        // With both sections at unity for DC, a constant is changed by the offset and the gain
        // alone: 0.25 goes in as 0.250001 and comes out times the gain.
        EXPECT_NEAR(filter_test::settle(d, 0.25f, 1 << 16), (0.25f + 1e-6f) * gain, 1e-5f)
            << "code " << c.code << " c " << c.cutoff << " r " << c.resonance;
        // The 1e-6 offset alone comes through at the same gain.
        Designed silent = design(c.code, c.cutoff, c.resonance, 44100);
        EXPECT_NEAR(filter_test::settle(silent, 0.0f, 1 << 16), 1e-6f * gain, 1e-8f);
    }

    // "LP 30dB" at resonance 0: unity gain and each section normalised to 1 at DC.
    Designed lp = design(0, 0.5f, 0.0f, 44100);
    const float* w = lp.state->w;
    EXPECT_EQ(w[kWordGain], 1.0f);
    // Numerator equal to denominator at DC, with the feedback signs of this record, means a
    // section gain of 1.
    for (int base : {kBiquadSectionA, kBiquadSectionB})
        EXPECT_NEAR(w[base] + w[base + 1] + w[base + 2], 1.0f - w[base + 3] - w[base + 4], 1e-6f);
}

TEST(BiquadPair, HighPassAndBandPassRemoveDc) {
    for (int code : {1, 2, 27}) {
        for (float r : {0.0f, 0.5f, 1.0f}) {
            Designed d = design(code, 0.5f, r, 44100);
            // The offset is itself DC, so it must vanish too. The tolerance of 1e-9 is a
            // thousandth of it, tight enough to notice if it leaked through.
            EXPECT_NEAR(filter_test::settle(d, 0.0f, 1 << 17), 0.0f, 1e-9f) << code << " r " << r;
            Designed constant = design(code, 0.5f, r, 44100);
            EXPECT_NEAR(filter_test::settle(constant, 0.5f, 1 << 17), 0.0f, 1e-5f)
                << code << " r " << r;
        }
    }
}

TEST(BiquadPair, AllpassKeepsUnitMagnitudeEverywhere) {
    for (int rate : {44100, 96000}) {
        for (float c : {0.0f, 0.3f, 0.7f, 1.0f}) {
            for (float r : {0.0f, 0.5f, 1.0f}) {
                Designed d = design(65, c, r, rate);
                // The response has to die away within these 32768 samples, since a tail cut off
                // would disturb the measured magnitude.
                auto h = filter_test::impulseResponse(d, 1 << 15);
                // The grid starts one step above zero because DC gets its own, wider tolerance
                // below.
                for (double f = 0.5 / 37; f <= 0.5; f += 0.5 / 37)
                    EXPECT_NEAR(magnitudeAt(h, f), 1.0, 1e-4)
                        << "rate " << rate << " c " << c << " r " << r << " f " << f;
                // Exactly at DC numerator and denominator both shrink with
                // (2·pi·f)², and single-precision coefficients leave about
                // 1 % (0.06 dB) at a 50 Hz centre at 96 kHz.
                EXPECT_NEAR(magnitudeAt(h, 0.0), 1.0, rate > 48000 ? 1e-2 : 1e-3);
            }
        }
    }
}

TEST(BiquadPair, BandRejectCutsItsCentreTwiceAndRaisesTheRest) {
    for (float c : {0.3f, 0.5f, 0.8f}) {
        for (float r : {0.0f, 1.0f}) {
            Designed d = design(3, c, r, 44100);
            double f = normalizedCutoff(c, 44100);
            // Each section leaves 1/18 at the centre, and in series they multiply to 1/324. With
            // the gain of 1.3 that is 0.0040, about 48 dB down. Away from the centre the sections
            // are at 1 and the gain alone remains.
            EXPECT_NEAR(pairMagnitude(*d.state, false, f), 1.3 / 324.0, 1e-5) << c << " " << r;
            EXPECT_NEAR(pairMagnitude(*d.state, false, 0.0), 1.3, 1e-4);
            EXPECT_NEAR(pairMagnitude(*d.state, false, 0.5), 1.3, 1e-4);
            // The kernel runs the same response.
            auto h = filter_test::impulseResponse(d, 1 << 15);
            EXPECT_NEAR(magnitudeAt(h, f), 1.3 / 324.0, 1e-4);
        }
    }
}

TEST(BiquadPair, WShapeAtZeroResonanceDoublesOneBandPass) {
    for (float c : {0.2f, 0.5f, 0.9f}) {
        Designed w = design(15, c, 0.0f, 44100);
        EXPECT_TRUE(
            filter_test::sameBits(w.state->w + kBiquadSectionA, w.state->w + kBiquadSectionB, 5));
        // The same record with section B silenced runs the single band-pass.
        Designed single = design(15, c, 0.0f, 44100);
        // Zero coefficients with a fresh state make section B output zero, so the sum is section A
        // unchanged.
        std::fill(single.state->w + kBiquadSectionB, single.state->w + kBiquadSectionB + 5, 0.0f);
        std::vector<float> both = filter_test::whiteNoise(2000, 0.5f, 7);
        std::vector<float> one = both;
        w.run(both);
        single.run(one);
        // Exact equality holds because adding a float to itself only raises its exponent, and the
        // common gain then rounds both results alike.
        for (size_t i = 0; i < both.size(); ++i) ASSERT_EQ(both[i], 2.0f * one[i]) << i;
    }
}

TEST(BiquadPair, LoudnessAtZeroLiftsLowsAndHighsByAboutOneDecibel) {
    Designed d = design(16, 0.0f, 0.0f, 44100);
    EXPECT_EQ(d.state->w[kWordGain], 1.0f);
    // The impulse response tests the kernel and the record together, pairMagnitude the record
    // alone. If just the decibel checks fail, look at the kernel first; if both fail, at the
    // design.
    auto h = filter_test::impulseResponse(d, 1 << 14);
    const double oneDb = std::pow(10.0, fastExp(0.0) / 20.0);  // fastExp(0) is exactly 1
    EXPECT_NEAR(filter_test::toDecibels(magnitudeAt(h, 0.0)), 1.0, 0.01);
    EXPECT_NEAR(filter_test::toDecibels(magnitudeAt(h, 0.5)), 1.0, 0.01);
    EXPECT_NEAR(pairMagnitude(*d.state, false, 0.0), oneDb, 1e-4);
    EXPECT_NEAR(pairMagnitude(*d.state, false, 0.5), oneDb, 1e-4);
}

TEST(BiquadPair, KernelsMatchThePlainRecursionBitForBit) {
    // Each type gets its own seed by its place in the table, so a failure can be repeated.
    // Inserting a row shifts the seeds of the rows after it.
    uint32_t seed = 1;
    for (const PairType& t : kPairTypes) {
        SCOPED_TRACE(filter_test::typeNameOf(t.code));
        filter_test::expectKernelMatchesReference(
            t.code, t.parallel ? biquadParallelReference : biquadSeriesReference, seed++);
    }
}

}  // namespace
