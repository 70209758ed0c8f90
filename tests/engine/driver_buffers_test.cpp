// The driver's noise pass and mix on every arrangement of the host's
// buffers: whatever path a block takes (one pass that keeps the input while
// adding the noise, or the copy first where buffers partly overlap; vector
// or sample-by-sample mix), the memory holds what the plain steps leave
// there: both inputs kept first, then per sample left and right written with
// their noise, then per sample left and right mixed with the kept input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/random.h"
#include "engine/engine.h"

namespace {

constexpr float kFiltTypeOff = 0.005f;  // menu entry 0, "off"
constexpr float kDistTypeNone = 0.5f;   // no distortion processing
constexpr float kNoiseLow = -0.00001f, kNoiseHigh = 0.00001f;

// Where the four stretches of a block of count frames begin, in samples
// into one memory of 4·count + 16 samples.
struct Places {
    size_t inLeft, inRight, outLeft, outRight;
};

Places placesOf(const char* name, int count) {
    const size_t n = (size_t)count;
    const std::string arrangement = name;
    if (arrangement == "apart") return {1, n + 3, 2 * n + 5, 3 * n + 8};
    if (arrangement == "in place") return {1, n + 3, 1, n + 3};
    if (arrangement == "crossed") return {1, n + 3, n + 3, 1};
    if (arrangement == "one input") return {1, 1, 2 * n + 5, 3 * n + 8};
    if (arrangement == "one buffer for all") return {2, 2, 2, 2};
    if (arrangement == "one output") return {1, n + 3, 2 * n + 5, 2 * n + 5};
    if (arrangement == "outputs a sample later") return {1, n + 3, 2, n + 4};
    if (arrangement == "outputs three earlier") return {4, n + 6, 1, n + 3};
    if (arrangement == "left output across both inputs") return {1, n + 1, n / 2 + 1, 3 * n + 8};
    // One pair overlapping in part, every other pair apart.
    if (arrangement == "left output a sample later") return {1, n + 3, 2, 3 * n + 8};
    if (arrangement == "left output just after the right input")
        return {1, n + 3, n + 4, 3 * n + 8};
    if (arrangement == "right output inside the left input") return {1, n + 3, 2 * n + 5, 3};
    if (arrangement == "right output just before the right input")
        return {1, n + 3, 2 * n + 5, n + 1};
    if (arrangement == "outputs sharing one sample") return {1, n + 3, 2 * n + 5, 3 * n + 4};
    return {0, 0, 0, 0};
}

const char* const kArrangements[] = {"apart",
                                     "in place",
                                     "crossed",
                                     "one input",
                                     "one buffer for all",
                                     "one output",
                                     "outputs a sample later",
                                     "outputs three earlier",
                                     "left output across both inputs",
                                     "left output a sample later",
                                     "left output just after the right input",
                                     "right output inside the left input",
                                     "right output just before the right input",
                                     "outputs sharing one sample"};

// Input values with NaN, infinities, zeros and denormals among them.
void fillSignal(std::vector<float>& memory) {
    const float specials[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::denorm_min()};
    for (size_t j = 0; j < memory.size(); ++j)
        memory[j] = j % 29 == 5 ? specials[(j / 29) % 5] : 0.001f * (float)((j * 37) % 1001) - 0.5f;
}

// Empty vectors may hold null pointers, which memcmp must not be given.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

TEST(DriverBuffers, EveryArrangementLeavesWhatThePlainStepsLeave) {
    auto engine = std::make_unique<Engine>();
    engine->setSampleRate(44100.0f);
    engine->setParameter(kParamFiltType, kFiltTypeOff);
    engine->setParameter(kParamDistType, kDistTypeNone);
    const uint32_t saved = randomState();
    const int counts[] = {0,  1,  2,  3,  4,   5,   7,   8,   9,   15,  16,  17,  31,  32,  33,  44,
                          45, 63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 513, 999, 1000};
    for (float mixValue : {0.7f, 1.0f, 0.0f}) {
        engine->setParameter(kParamMix, mixValue);
        const float mix = engine->signalParam(kParamMix);
        const float dryShare = 1.0f - mix;
        for (const char* arrangement : kArrangements)
            for (int count : counts) {
                const Places at = placesOf(arrangement, count);
                std::vector<float> memory(4 * (size_t)count + 16);
                fillSignal(memory);
                std::vector<float> expected = memory;
                const uint32_t start = 0x12348000u + (uint32_t)count;

                // The plain steps on a copy of the memory.
                const size_t n = (size_t)count;
                std::vector<float> dryLeft(expected.begin() + (ptrdiff_t)at.inLeft,
                                           expected.begin() + (ptrdiff_t)(at.inLeft + n));
                std::vector<float> dryRight(expected.begin() + (ptrdiff_t)at.inRight,
                                            expected.begin() + (ptrdiff_t)(at.inRight + n));
                setRandomState(start);
                for (size_t j = 0; j < n; ++j) {
                    expected[at.outLeft + j] = dryLeft[j] + randomUniform(kNoiseLow, kNoiseHigh);
                    expected[at.outRight + j] = dryRight[j] + randomUniform(kNoiseLow, kNoiseHigh);
                }
                const uint32_t expectedState = randomState();
                for (size_t j = 0; j < n; ++j) {
                    float& left = expected[at.outLeft + j];
                    left = mix * left + dryShare * dryLeft[j];
                    float& right = expected[at.outRight + j];
                    right = mix * right + dryShare * dryRight[j];
                }

                const float* inputs[2] = {memory.data() + at.inLeft, memory.data() + at.inRight};
                float* outputs[2] = {memory.data() + at.outLeft, memory.data() + at.outRight};
                setRandomState(start);
                engine->process(inputs, outputs, count);
                const std::string where = std::string(arrangement) + ", count " +
                                          std::to_string(count) + ", mix " +
                                          std::to_string(mixValue);
                EXPECT_TRUE(sameBits(memory, expected)) << where;
                EXPECT_EQ(randomState(), expectedState) << where;
                // The kept input is what the plain steps kept.
                const DriverState& driver = engine->driver();
                EXPECT_TRUE(sameBits({driver.dryLeft, driver.dryLeft + n}, dryLeft)) << where;
                EXPECT_TRUE(sameBits({driver.dryRight, driver.dryRight + n}, dryRight)) << where;
            }
    }
    setRandomState(saved);
}

}  // namespace
