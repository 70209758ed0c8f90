/*
 * Holds the distortion stage to a plain scalar version of its arithmetic, compared bit for bit,
 * and to levels worked out by hand. In the plain version referenceProcess chooses between no
 * change, pure gain and shaping; for shaping, referenceChannel smooths each input sample in two
 * steps, and each smoothed value goes through a curve before the two results are joined. The
 * smoothed value outlives the block, so stage and reference must start from the same memory, which
 * stageWith sets. Reordering a float expression in the reference can change its last bit and fail
 * the comparison.
 */
#include "dsp/distortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dsp/fast_math.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using delay_mod_test::Noise;
using delay_mod_test::sameBits;

// The stage's steps written out plainly: left channel over the whole block,
// then the right, one sample at a time.
float referenceShape(int type, float drive, float s) {
    // Both factors grow with the cube of drive: 0.5 gives k2 = 6.25 and k4 = 12.5. Near drive 0
    // they vanish, and types 2 to 4 return s almost unchanged.
    float k2 = 50.0f * drive * drive * drive;
    float k4 = 100.0f * drive * drive * drive;
    switch (type) {
        case 2:
            return s * (1.0f + k2 / 4.0f) / (1.0f + k2 * std::fabs(s));
        case 3:
            // Negative input is bent sixteen times harder than positive. At drive 0.5, s = 0.5
            // gives 1.28 / 1.78 = 0.72, while s = -0.5 gives -1.28 / 13.5 = -0.095.
            return s * (1.0f + k2 / 4.0f) / (1.0f + k2 * (s < 0.0f ? 4.0f : 0.25f) * std::fabs(s));
        case 4:
            // The square in the divisor makes this curve fall again past its peak at |s| = 1 /
            // sqrt(k4), about 0.28 at drive 0.5.
            return s * (1.0f + k4 / 16.0f) / (1.0f + k4 * s * s);
        case 5: {
            // The clip limit shrinks as drive rises, from 1 at drive 0 to about 0.007 at drive 1.
            float c = fastExp(-5.0f * drive);
            return clampRange(s, -c, c);
        }
        case 6: {
            // Truncating the square root spaces the levels quadratically: at q = 4 they are 0,
            // 0.25, 1, 2.25. An s of 1.2 gives sqrt(4.8) = 2.19, cut to 2, and 2 * 2 / 4 = 1.
            // Sigma keeps the root's argument from going negative and puts the sign back
            // afterwards.
            float q = 4.0f * fastExp(6.0f * (1.0f - drive));
            float sigma = s < 0.0f ? -1.0f : 1.0f;
            float level = (float)truncToInt(std::sqrt(sigma * q * s));
            return sigma * level * level * (1.0f / q);
        }
        // Only type 7 gets here, because referenceProcess and referenceChannel deal with 1, 8 and
        // the invalid types first. Small s keeps the cosine near 1 and passes through.
        default:
            return s * fastCos(fastExp(6.0f * drive) / 5.0f * s);
    }
}

// Type 5 scales the mean by fastExp(2 * drive), which wins back part of the level lost to its
// shrinking clip limit. Types 6 and 7 add the steps, so a small signal comes out doubled.
float referenceCombine(int type, float drive, float y1, float y2) {
    if (type == 5) return (y1 + y2) * (fastExp(2.0f * drive) * 0.5f);
    if (type == 6 || type == 7) return y1 + y2;
    return (y1 + y2) * 0.5f;
}

// The reference s carries the smoother from sample to sample and on into the next block. Both
// steps use the same u, and a constant input x settles at u / (1 - p) = x + 0.00001, so smoothing
// itself leaves a steady level alone. The small offset also makes s settle near 0.00001 on silence
// instead of decaying into denormals.
void referenceChannel(int type, float drive, float* x, int count, float& s) {
    for (int i = 0; i < count; ++i) {
        if (type == 8) {
            // Type 8 smooths by a fixed half and lets drive set only the input gain, which the
            // division by a takes out again. For small s each step returns about s, so 0.01 at
            // drive 0 settles at 0.001 and leaves as 0.002 / 0.1 = 0.02.
            float a = fastExp(8.0f * drive) * 0.1f;
            float u = (a * x[i] + 0.00001f) * 0.5f;
            s = 0.5f * s + u;
            float y1 = (2.0f * s * s + s) / (std::fabs(s) + 1.0f);
            s = 0.5f * s + u;
            float y2 = (2.0f * s * s + s) / (std::fabs(s) + 1.0f);
            x[i] = (y1 + y2) / a;
        } else {
            float g = 1.0f - 0.9f * drive;
            float p = 1.0f - g;
            float u = (x[i] + 0.00001f) * g;
            s = p * s + u;
            float y1 = referenceShape(type, drive, s);
            s = p * s + u;
            float y2 = referenceShape(type, drive, s);
            x[i] = referenceCombine(type, drive, y1, y2);
        }
    }
}

void referenceProcess(int type, float drive, float* memory, float* left, float* right, int n) {
    if (type < 1 || type > 8) return;
    if (type == 1) {
        // The exponent is 0 at drive 0.5, which makes that the unity setting. Gain needs no
        // smoothing, so memory stays as it was.
        for (int i = 0; i < n; ++i) left[i] = left[i] * fastExp(4.0f * drive - 2.0f);
        for (int i = 0; i < n; ++i) right[i] = right[i] * fastExp(4.0f * drive - 2.0f);
        return;
    }
    // Written as a negated comparison so that a NaN drive also returns here; drive <= 0.0001f
    // would let it through. Type 8 is exempt because it shapes even at drive 0.
    if (type != 8 && !(drive > 0.0001f)) return;
    // The left channel must be finished before the right one starts. When both pointers name one
    // buffer, the second pass works on the output of the first.
    referenceChannel(type, drive, left, n, memory[0]);
    referenceChannel(type, drive, right, n, memory[1]);
}

// Memory is written last, so the starting values hold whatever the setters do.
Distortion stageWith(int type, float drive, float leftMemory = 0.0f, float rightMemory = 0.0f) {
    Distortion d;
    d.setType(type);
    d.setParameter(0, drive);
    d.memory[0] = leftMemory;
    d.memory[1] = rightMemory;
    return d;
}

// Least-squares gain of out against in.
float gainOf(const std::vector<float>& in, const std::vector<float>& out, int from) {
    // If out is g times in, the quotient is g. Samples before from are left out to skip the
    // smoother's start, and the rest of in must not be all zero.
    double num = 0, den = 0;
    for (size_t i = (size_t)from; i < in.size(); ++i)
        num += (double)in[i] * out[i], den += (double)in[i] * in[i];
    return (float)(num / den);
}

std::vector<float> sine(int n, float amplitude) {
    std::vector<float> x((size_t)n);
    for (int i = 0; i < n; ++i) x[(size_t)i] = amplitude * (float)std::sin(0.01 * i);
    return x;
}

TEST(Distortion, StartsAsTubeAmpAtHalfDriveWithClearMemory) {
    Distortion d;
    EXPECT_EQ(d.type, 2);
    EXPECT_EQ(d.drive, 0.5f);
    EXPECT_EQ(d.rate, 44100.0f);
    EXPECT_EQ(d.memory[0], 0.0f);
    EXPECT_EQ(d.memory[1], 0.0f);
    char name[16] = "unchanged";
    // An index without a parameter must leave the caller's buffer alone, hence the marker text;
    // setting index 1 below must likewise leave drive alone.
    d.getParameterName(1, name);
    EXPECT_STREQ(name, "unchanged");
    d.getParameterName(0, name);
    EXPECT_STREQ(name, "Drive");
    d.setParameter(1, 0.9f);
    EXPECT_EQ(d.drive, 0.5f);
}

TEST(Distortion, TypesOutsideOneToEightChangeNothing) {
    // 0 and 9 are the direct neighbours of the valid range. The non-zero memories would show a
    // channel being cleared or advanced.
    for (int type : {-128, -1, 0, 9, 49, 127}) {
        Distortion d = stageWith(type, 0.7f, 0.25f, -0.5f);
        Noise noise(7);
        std::vector<float> left = noise.block(300, 0.8f), right = noise.block(300, 0.8f);
        std::vector<float> l0 = left, r0 = right;
        d.process(left.data(), right.data(), 300);
        EXPECT_TRUE(sameBits(left.data(), l0.data(), 300)) << type;
        EXPECT_TRUE(sameBits(right.data(), r0.data(), 300)) << type;
        EXPECT_EQ(d.memory[0], 0.25f) << type;
        EXPECT_EQ(d.memory[1], -0.5f) << type;
    }
}

TEST(Distortion, VolumeFollowsTheFastExponentialOfDrive) {
    struct Case {
        float drive, gain, tolerance;
    };
    for (Case c : {Case{0.5f, 1.0f, 0.0f}, Case{0.0f, 0.137f, 0.002f}, Case{1.0f, 7.42f, 0.01f}}) {
        Distortion d = stageWith(1, c.drive, 0.125f, 0.25f);
        Noise noise(3);
        std::vector<float> left = noise.block(64, 0.5f), right = noise.block(64, 0.5f);
        std::vector<float> l0 = left, r0 = right;
        d.process(left.data(), right.data(), 64);
        for (int i = 0; i < 64; ++i) {
            EXPECT_NEAR(left[(size_t)i], l0[(size_t)i] * c.gain,
                        std::fabs(l0[(size_t)i]) * c.tolerance + 1e-9f);
            EXPECT_NEAR(right[(size_t)i], r0[(size_t)i] * c.gain,
                        std::fabs(r0[(size_t)i]) * c.tolerance + 1e-9f);
        }
        // fastExp(0) is exactly 1, so at half drive not even a last bit may change.
        if (c.drive == 0.5f) {
            EXPECT_TRUE(sameBits(left.data(), l0.data(), 64));
            EXPECT_TRUE(sameBits(right.data(), r0.data(), 64));
        }
        EXPECT_EQ(d.memory[0], 0.125f);
        EXPECT_EQ(d.memory[1], 0.25f);
    }
}

TEST(Distortion, ShapersPassUnchangedAtNegligibleDrive) {
    // The limit 0.0001 itself still counts as negligible. Types 1 and 8 are left out because they
    // act at drive 0 too.
    for (int type = 2; type <= 7; ++type)
        for (float drive : {0.0f, 0.0001f, -0.5f, -1e30f, NAN}) {
            Distortion d = stageWith(type, drive, 0.3f, -0.2f);
            Noise noise(11);
            std::vector<float> left = noise.block(200, 0.9f), right = noise.block(200, 0.9f);
            std::vector<float> l0 = left, r0 = right;
            d.process(left.data(), right.data(), 200);
            EXPECT_TRUE(sameBits(left.data(), l0.data(), 200)) << type << " " << drive;
            EXPECT_TRUE(sameBits(right.data(), r0.data(), 200)) << type << " " << drive;
            EXPECT_EQ(d.memory[0], 0.3f);
            EXPECT_EQ(d.memory[1], -0.2f);
        }
}

TEST(Distortion, SmallDriveGainsAboveTheThreshold) {
    // Types 6 and 7 add the two steps; the others take their mean. Pow2
    // runs at drive 0 too and doubles small signals.
    struct Case {
        int type;
        float drive, amplitude, gain, tolerance;
    };
    // Drive 0.00011 lies just above the bypass limit. Type 6 needs the wide tolerance: its q is
    // then near 1600, so a sample of 0.5 has a root of about 28.4, cut to 28, and loses some three
    // percent.
    for (Case c : {Case{2, 0.00011f, 0.5f, 1.0f, 0.01f}, Case{3, 0.00011f, 0.5f, 1.0f, 0.01f},
                   Case{4, 0.00011f, 0.5f, 1.0f, 0.01f}, Case{5, 0.00011f, 0.5f, 1.0f, 0.01f},
                   Case{6, 0.00011f, 0.5f, 2.0f, 0.1f}, Case{7, 0.00011f, 0.5f, 2.0f, 0.01f},
                   Case{8, 0.0f, 0.01f, 2.0f, 0.05f}}) {
        Distortion d = stageWith(c.type, c.drive);
        std::vector<float> left = sine(2000, c.amplitude), right = left;
        std::vector<float> in = left;
        d.process(left.data(), right.data(), 2000);
        EXPECT_FALSE(sameBits(left.data(), in.data(), 2000)) << c.type;
        EXPECT_NEAR(gainOf(in, left, 10), c.gain, c.tolerance) << c.type;
        EXPECT_TRUE(sameBits(left.data(), right.data(), 2000)) << c.type;
    }
}

TEST(Distortion, FullDriveClipAndCrushSettleOnFixedLevels) {
    // Bitcrush at drive 1: Q = 4, so a settled 0.3 gives 0.25 per step and
    // 0.5 in all; anything below 0.25 is silence. Hard clip at drive 1 clips
    // at fastExp(-5) and scales the sum by fastExp(2)/2: about 0.051.
    struct Case {
        int type;
        float input, output, tolerance;
    };
    for (Case c :
         {Case{6, 0.3f, 0.5f, 0.0f}, Case{6, -0.3f, -0.5f, 0.0f}, Case{6, 0.24f, 0.0f, 0.0f},
          Case{6, -0.2f, 0.0f, 0.0f}, Case{6, 1.2f, 2.0f, 0.0f}, Case{5, 0.3f, 0.051f, 0.001f},
          Case{5, -0.9f, -0.051f, 0.001f}}) {
        Distortion d = stageWith(c.type, 1.0f);
        std::vector<float> left(300, c.input), right(300, c.input);
        d.process(left.data(), right.data(), 300);
        // At drive 1 the smoother keeps 0.9 per step, two steps per sample. After 100 samples
        // about 0.9^200, or 7e-10, of the start-up error is left, so the crushed levels can be
        // compared exactly.
        for (int i = 100; i < 300; ++i)
            ASSERT_NEAR(left[(size_t)i], c.output, c.tolerance) << c.type << " " << c.input;
        EXPECT_EQ(left[299], left[100]);
    }
}

TEST(Distortion, ChannelsKeepSeparateMemories) {
    Noise noise(5);
    std::vector<float> signal = noise.block(500, 0.7f);
    for (int type = 2; type <= 8; ++type) {
        Distortion quiet = stageWith(type, 0.6f), loud = stageWith(type, 0.6f);
        std::vector<float> silentLeft(500, 0.0f), noisyLeft = noise.block(500, 0.9f);
        std::vector<float> right1 = signal, right2 = signal;
        quiet.process(silentLeft.data(), right1.data(), 500);
        loud.process(noisyLeft.data(), right2.data(), 500);
        EXPECT_TRUE(sameBits(right1.data(), right2.data(), 500)) << type;
        EXPECT_EQ(quiet.memory[1], loud.memory[1]) << type;
        // Shows that the two left inputs really drove their memories apart; otherwise equal right
        // channels would prove little.
        EXPECT_NE(quiet.memory[0], loud.memory[0]) << type;
    }
}

TEST(Distortion, ChangingTypeKeepsTheSmoothedValue) {
    Noise noise(9);
    std::vector<float> first = noise.block(100, 0.5f), second = noise.block(100, 0.5f);
    Distortion running = stageWith(2, 0.8f);
    std::vector<float> l = first, r = first;
    running.process(l.data(), r.data(), 100);
    // With a zero memory the continued and the cleared stage would be the same, and the last check
    // could not tell them apart.
    ASSERT_NE(running.memory[0], 0.0f);
    running.setType(3);
    // A stage that starts as type 3 from the same memory gives the same
    // samples; one that starts from a cleared memory does not.
    Distortion continued = stageWith(3, 0.8f, running.memory[0], running.memory[1]);
    Distortion cleared = stageWith(3, 0.8f);
    std::vector<float> a = second, b = second, c = second, a2 = second, b2 = second, c2 = second;
    running.process(a.data(), a2.data(), 100);
    continued.process(b.data(), b2.data(), 100);
    cleared.process(c.data(), c2.data(), 100);
    EXPECT_TRUE(sameBits(a.data(), b.data(), 100));
    // Only the first sample is compared because the start fades fast: at drive 0.8 the smoother
    // keeps 0.72 per step, about half per sample.
    EXPECT_NE(a[0], c[0]);
}

TEST(Distortion, MatchesThePlainLoopBitForBit) {
    Noise rng(2024);
    const float drives[] = {0.0f, 0.0001f, 0.00011f, 0.25f, 0.5f, 0.9f, 1.0f, -0.3f, 1.7f};
    for (int round = 0; round < 300; ++round) {
        int type = (int)rng.nextInt(11) - 1;
        float drive = round % 3 ? drives[rng.nextInt(9)] : rng.next(0.5f) + 0.5f;
        bool shared = round % 5 == 0;  // both channels on one buffer
        Distortion fast = stageWith(type, drive, rng.next(0.5f), rng.next(0.5f));
        // The reference carries its own memory through all four blocks, so an error in the state
        // left at a block's end shows in the next block as well.
        float memory[2] = {fast.memory[0], fast.memory[1]};
        for (int block = 0; block < 4; ++block) {
            int n = (int)rng.nextInt(700);
            float amplitude = rng.nextInt(4) == 0 ? 6.0f : 0.8f;
            std::vector<float> left = rng.block(n, amplitude), right = rng.block(n, amplitude);
            std::vector<float> refLeft = left, refRight = right;
            // In shared rounds both channels run over left, and the separate right buffer must
            // come back untouched.
            float* r1 = shared ? left.data() : right.data();
            float* r2 = shared ? refLeft.data() : refRight.data();
            fast.process(left.data(), r1, n);
            referenceProcess(type, drive, memory, refLeft.data(), r2, n);
            ASSERT_TRUE(sameBits(left.data(), refLeft.data(), (size_t)n)) << type << " " << drive;
            ASSERT_TRUE(sameBits(right.data(), refRight.data(), (size_t)n)) << type << " " << drive;
            ASSERT_TRUE(sameBits(fast.memory, memory, 2)) << type << " " << drive;
        }
    }
}

TEST(Distortion, AnyDriveFromTheHostIsDefined) {
    // Huge, infinite, negative and NaN drives reach the stage unclamped. The
    // results may be infinite or NaN, but every conversion stays defined
    // (checked by the sanitizer builds) and nothing outside the buffers is
    // touched.
    for (int type = 0; type <= 8; ++type)
        for (float drive : {1e30f, -1e30f, INFINITY, -INFINITY, NAN, 40.0f, -40.0f, 3.0f}) {
            Distortion d = stageWith(type, drive);
            // 64 samples are processed from index 1, which leaves a guard sample at either end.
            std::vector<float> left(66, 0.4f), right(66, -0.4f);
            d.process(left.data() + 1, right.data() + 1, 64);
            EXPECT_EQ(left[0], 0.4f);
            EXPECT_EQ(left[65], 0.4f);
            EXPECT_EQ(right[65], -0.4f);
        }
}

TEST(Distortion, StaysFiniteOnNoiseAtEveryTypeAndDrive) {
    for (int type = 0; type <= 8; ++type)
        for (float drive : {0.0f, 0.5f, 1.0f})
            for (int rate : {22050, 44100, 96000, 192000}) {
                Distortion d = stageWith(type, drive);
                // The rate is not handed to the stage; it sets only the length of the run and the
                // noise seeds.
                Noise other((uint32_t)(rate + 1));
                auto run = delay_mod_test::runNoise(
                    [&](float* block, int n) {
                        // This buffer limits the blocks runNoise may pass to 512 samples.
                        float right[512];
                        other.fill(right, n, 0.5f);
                        d.process(block, right, n);
                    },
                    5L * rate, 0.5f, (uint32_t)(type * 7 + rate));
                EXPECT_TRUE(run.finite)
                    << "type " << type << " drive " << drive << " rate " << rate;
                // High peaks are reported but do not fail the test, which asks only for finite
                // output.
                if (run.peak > 1000.0f)
                    std::printf("distortion type %d drive %g at %d Hz peaks at %g\n", type, drive,
                                rate, run.peak);
            }
}

}  // namespace
