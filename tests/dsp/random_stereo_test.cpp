// The stereo noise routine against the plain generator: the same values,
// drawn left, right, left, ..., and the same state afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/random.h"

namespace {

// Empty vectors may hold null pointers, which memcmp must not be given.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Counts around the four-frame passes, from states that cover the
// conversion's rounding (top bits set, low half above and below 2^15).
TEST(RandomStereo, AddsTheValuesOfThePlainGeneratorInTurn) {
    const uint32_t saved = randomState();
    const uint32_t starts[] = {22222u, 0u, 0xffffffffu, 0x8000ffffu, 0x12348000u};
    const int counts[] = {0, 1, 3, 4, 5, 7, 8, 9, 44, 45, 512, 1001};
    for (uint32_t start : starts)
        for (int count : counts) {
            std::vector<float> inLeft((size_t)count), inRight((size_t)count);
            for (int j = 0; j < count; ++j) {
                inLeft[(size_t)j] = 0.001f * (float)j - 0.3f;
                inRight[(size_t)j] = -0.002f * (float)j + 0.1f;
            }
            std::vector<float> expectLeft((size_t)count), expectRight((size_t)count);
            setRandomState(start);
            for (int j = 0; j < count; ++j) {
                expectLeft[(size_t)j] = inLeft[(size_t)j] + randomUniform(-0.00001f, 0.00001f);
                expectRight[(size_t)j] = inRight[(size_t)j] + randomUniform(-0.00001f, 0.00001f);
            }
            const uint32_t expectedState = randomState();

            std::vector<float> left((size_t)count), right((size_t)count);
            setRandomState(start);
            addRandomUniformStereo(inLeft.data(), inRight.data(), left.data(), right.data(), count,
                                   -0.00001f, 0.00001f);
            EXPECT_TRUE(sameBits(left, expectLeft)) << "start " << start << " count " << count;
            EXPECT_TRUE(sameBits(right, expectRight)) << "start " << start << " count " << count;
            EXPECT_EQ(randomState(), expectedState) << "start " << start << " count " << count;

            // In place, as the driver may call it.
            setRandomState(start);
            addRandomUniformStereo(inLeft.data(), inRight.data(), inLeft.data(), inRight.data(),
                                   count, -0.00001f, 0.00001f);
            EXPECT_TRUE(sameBits(inLeft, expectLeft)) << "in place, count " << count;
            EXPECT_TRUE(sameBits(inRight, expectRight)) << "in place, count " << count;
        }
    setRandomState(saved);
}

// Wide bounds make every bit of the scaled value visible.
TEST(RandomStereo, MatchesThePlainGeneratorForWideBounds) {
    const uint32_t saved = randomState();
    const int count = 4096;
    std::vector<float> zeros(count, 0.0f), expectLeft(count), expectRight(count);
    setRandomState(987654321u);
    for (int j = 0; j < count; ++j) {
        expectLeft[(size_t)j] = 0.0f + randomUniform(-3.0f, 1000.0f);
        expectRight[(size_t)j] = 0.0f + randomUniform(-3.0f, 1000.0f);
    }
    std::vector<float> left(count), right(count);
    setRandomState(987654321u);
    addRandomUniformStereo(zeros.data(), zeros.data(), left.data(), right.data(), count, -3.0f,
                           1000.0f);
    EXPECT_TRUE(sameBits(left, expectLeft));
    EXPECT_TRUE(sameBits(right, expectRight));
    setRandomState(saved);
}

}  // namespace
