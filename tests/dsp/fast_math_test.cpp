/*
 * Pins the scalar approximations and the random generator to the values they actually give,
 * including out-of-range and NaN input. Several of these differ visibly from the exact functions,
 * so a more accurate routine would fail here too.
 */
#include "dsp/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/random.h"

namespace {

TEST(FastExp, ExactAtZeroAndTheQuadraticBetweenIntegers) {
    EXPECT_EQ(fastExp(0.0), 1.0f);
    // The true value is 2.71828; the approximation is about 1.5 percent high between its exact
    // points.
    EXPECT_NEAR(fastExp(1.0), 2.7577596f, 1e-6f);
    EXPECT_NEAR(fastExp(-6.0), 0.0025344575f, 1e-9f);
    EXPECT_NEAR(fastExp(-0.5), 0.6146f, 1e-4f);
}

TEST(FastExp, SaturatesOutsideTheExponentRange) {
    EXPECT_EQ(fastExp(-1e6), 0.0f);
    EXPECT_TRUE(std::isinf(fastExp(1e6)));
    EXPECT_TRUE(std::isnan(fastExp(NAN)));
}

TEST(FastSin, FollowsSineInsideAndSaturatesOutside) {
    EXPECT_EQ(fastSin(0.0f), 0.0f);
    EXPECT_NEAR(fastSin(1.0f), 0.84147096f, 2e-7f);
    // Out of range the result is one small constant, whatever the sign, and NaN gets it too.
    for (float x : {4.0f, -4.0f, 100.0f, 1e30f, NAN})
        EXPECT_NEAR(fastSin(x), 0.00018912606f, 1e-10f) << x;
}

TEST(FastCos, WrapsPastHalfPiAndSaturatesOutside) {
    EXPECT_NEAR(fastCos(0.0f), 0.99999988f, 1e-8f);
    for (float x : {2.0f, 2.5f, 3.0f, -2.5f}) EXPECT_NEAR(fastCos(x), std::cos(x), 5e-5f) << x;
    // The true cosine of 4 is about -0.654; past the range the result stays at the value for pi.
    EXPECT_NEAR(fastCos(4.0f), -0.99999988f, 1e-8f);
    EXPECT_NEAR(fastCos(-40.0f), -0.99999988f, 1e-8f);
}

TEST(ClampRange, LimitsToTheBounds) {
    struct Case {
        float x, lo, hi, expected;
    };
    for (Case c : {Case{0.5f, 0, 1, 0.5f}, Case{-3, 0, 1, 0}, Case{7, 0, 1, 1},
                   Case{0.2f, -0.1f, 0.1f, 0.1f}, Case{-0.2f, -0.1f, 0.1f, -0.1f}})
        EXPECT_FLOAT_EQ(clampRange(c.x, c.lo, c.hi), c.expected);
}

TEST(TruncToInt, SaturatesAndMapsNanToZero) {
    EXPECT_EQ(truncToInt(2.9f), 2);
    EXPECT_EQ(truncToInt(-2.9f), -2);
    EXPECT_EQ(truncToInt(1e20f), INT32_MAX);
    EXPECT_EQ(truncToInt(-1e20f), INT32_MIN);
    EXPECT_EQ(truncToInt(NAN), 0);
}

TEST(RandomUniform, FirstValuesFromTheInitialState) {
    // The generator's state is global, so it is put back at the end to keep other users' sequences
    // unchanged.
    uint32_t saved = randomState();
    setRandomState(22222);
    EXPECT_NEAR(randomUniform(0, 1), 0.9341443f, 1e-6f);
    EXPECT_NEAR(randomUniform(0, 1), 0.6043029f, 1e-6f);
    EXPECT_NEAR(randomUniform(0, 1), 0.9844494f, 1e-6f);

    // The block fill continues the same sequence.
    setRandomState(22222);
    float block[3];
    randomUniformFill(block, 3, 0, 1);
    setRandomState(22222);
    for (float v : block) EXPECT_EQ(v, randomUniform(0, 1));
    setRandomState(saved);
}

}  // namespace
