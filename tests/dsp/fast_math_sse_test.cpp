/*
 * Compares the four-lane SSE routines with their scalar counterparts bit for bit, over special
 * values and noise from one shared probe list. The integer conversion and the fraction built for
 * SSE are checked by value, since they treat out-of-range input and signed zero in their own way.
 */
#include "dsp/fast_math_sse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/fast_math.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using delay_mod_test::Noise;

std::vector<float> probeValues() {
    std::vector<float> values = {
        0.0f, -0.0f,  1.0f,    -1.0f,         3.1415925f, 3.1415927f, -3.1415927f, 1.5707964f,
        2.5f, -2.5f,  4.0f,    -40.0f,        1e30f,      -1e30f,     INFINITY,    -INFINITY,
        NAN,  1e-40f, -1e-40f, 2147483520.0f, 3.14159f,   6.2831f,    0.5f};
    Noise noise(5);
    for (int i = 0; i < 4000; ++i) values.push_back(noise.next(i < 2000 ? 4.0f : 40.0f));
    return values;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FastMathSse, FourLanesGiveTheScalarRoutinesBits) {
    std::vector<float> values = probeValues();
    // The window moves by one value, not four, so apart from those at the list's ends each value
    // passes through every lane.
    for (size_t i = 0; i + 4 <= values.size(); ++i) {
        __m128 x = _mm_loadu_ps(&values[i]);
        alignas(16) float sin4[4], cos4[4], clamp4[4];
        _mm_store_ps(sin4, fastSin4(x));
        _mm_store_ps(cos4, fastCos4(x));
        _mm_store_ps(clamp4, clampRange4(x, _mm_set1_ps(-0.7f), _mm_set1_ps(0.3f)));
        for (int l = 0; l < 4; ++l) {
            float v = values[i + (size_t)l];
            ASSERT_TRUE(sameBits(sin4[l], fastSin(v))) << v;
            ASSERT_TRUE(sameBits(cos4[l], fastCos(v))) << v;
            ASSERT_TRUE(sameBits(clamp4[l], clampRange(v, -0.7f, 0.3f))) << v;
        }
    }
}

// Unlike truncToInt, which saturates and maps NaN to 0, this conversion gives INT32_MIN for
// everything out of range. -2147483648 is in range and yields the same number, so the result alone
// cannot tell the two apart.
TEST(FastMathSse, ConversionTruncatesAndMarksOutOfRange) {
    EXPECT_EQ(truncToIntSse(2.9f), 2);
    EXPECT_EQ(truncToIntSse(-2.9f), -2);
    EXPECT_EQ(truncToIntSse(-2147483648.0f), INT32_MIN);
    for (float x : {2147483648.0f, 1e20f, -1e20f, INFINITY, NAN})
        EXPECT_EQ(truncToIntSse(x), INT32_MIN);
}

TEST(FastMathSse, FractionIsWhatTruncationLeaves) {
    // Equal as values: the whole part goes through an integer, so -0 leaves
    // -0 - (+0) = -0 where std::trunc would give +0.
    for (float x : probeValues()) {
        float expected = x - std::trunc(x);
        float got = fractionOf(x);
        // An infinity minus itself is NaN, and NaN equals nothing, so that case needs its own
        // test.
        ASSERT_TRUE(got == expected || (std::isnan(expected) && std::isnan(got))) << x;
    }
}

}  // namespace
