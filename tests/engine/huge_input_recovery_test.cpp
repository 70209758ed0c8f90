// One bad input sample, whatever its value (NaN, an infinity, or a finite
// value so large that the stages after a memory holding it overflow), must
// not leave the effect producing non-finite output: from the second block
// after the one that carried it, every output sample of every filter type,
// with every distortion type before and after the filter, is finite again.
// A diffuser that kept a sample of 1e30 would ring it for seconds, and a
// Pow2 stage after it turns its echoes into infinities; the echoes of the
// longest taps come a quarter of a second late, so each run goes on well
// past them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/engine.h"
#include "engine/menu_values.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kBlock = 256;
constexpr int kBadBlock = 12;     // the bad sample's block, 64 ms in
constexpr int kBlocksAfter = 90;  // 0.48 s at 48000 Hz
constexpr int kSettledBlock = kBadBlock + 2;

struct Config {
    int filterEntry;
    int distortionType;  // 0: off
    float routing;       // 0: distortion before the filter, 1: after
};

std::string describe(const Config& c, float bad, int frame) {
    return std::string(filterTypeNames[c.filterEntry]) + " / " +
           distortionTypeNames[c.distortionType] + (c.routing > 0.5f ? " after" : " before") +
           ", bad " + std::to_string(bad) + " at frame " + std::to_string(frame);
}

// Runs noise through the engine, returned to its start, at 48000 Hz with
// the bad value in the left input at the given frame of block kBadBlock.
// Answers the first block at or after kSettledBlock with a non-finite
// output sample on either channel (-1: none).
int firstNonFiniteBlockAfterSettling(Engine& engine, const Config& c, float bad, int frame) {
    engine.reset();
    engine.setSampleRate(48000.0f);
    engine.setParameter(kParamFiltType, menuValueOf(c.filterEntry));
    engine.setParameter(kParamDistType, menuValueOf(c.distortionType));
    engine.setParameter(kParamDrive, 1.0f);
    engine.setParameter(kParamDistRout, c.routing);
    engine.setParameter(kParamCutoff, 0.5f);
    engine.setParameter(kParamReso, 0.7f);
    engine.setParameter(kParamMix, 1.0f);
    std::vector<float> left(kBlock), right(kBlock);
    uint32_t seed = 12345;
    for (int block = 0; block < kBadBlock + kBlocksAfter; ++block) {
        for (int j = 0; j < kBlock; ++j) {
            seed = seed * 1664525u + 1013904223u;
            left[(size_t)j] = 0.5f * ((float)(seed >> 8) / 16777216.0f - 0.5f);
            right[(size_t)j] = -left[(size_t)j];
        }
        if (block == kBadBlock) left[(size_t)frame] = bad;
        float* channels[2] = {left.data(), right.data()};
        engine.process(channels, channels, kBlock);
        if (block < kSettledBlock) continue;
        for (int j = 0; j < kBlock; ++j)
            if (!std::isfinite(left[(size_t)j]) || !std::isfinite(right[(size_t)j])) return block;
    }
    return -1;
}

// One engine for every run: a fresh one per run costs a megabyte of new
// pages each time, which is slow under wine.
void expectSettled(const Config& c, const std::vector<float>& values, int frame) {
    static Engine engine;
    for (float bad : values) {
        EXPECT_EQ(firstNonFiniteBlockAfterSettling(engine, c, bad, frame), -1)
            << describe(c, bad, frame);
    }
}

// Every filter type, with no distortion and with each distortion type at
// full drive before and after it; the bad sample is the block's last, so
// the two blocks are the least a check at the next tick can give.
TEST(HugeInputRecovery, EveryTypeIsFiniteTwoBlocksAfterAnyBadSample) {
    const std::vector<float> values = {1e30f, 3e38f, -3e38f, FLT_MAX, kNaN, kInf, -kInf};
    for (int entry = 0; entry < kFilterTypeCount; ++entry) {
        expectSettled({entry, 0, 0.0f}, values, kBlock - 1);
        for (int type = 1; type < kDistortionTypeCount; ++type)
            for (float routing : {0.0f, 1.0f})
                expectSettled({entry, type, routing}, values, kBlock - 1);
    }
}

// Every size from far above full scale up to the largest float, where it
// matters most: the delay structures ring longest, Pow2 after them squares
// what they ring, and Pow2 before a resonant filter feeds it the square.
TEST(HugeInputRecovery, AnyMagnitudeSettlesInTheRingingTypes) {
    std::vector<float> values;
    for (float magnitude = 1e3f; magnitude < 1e38f; magnitude *= 10.0f) {
        values.push_back(magnitude);
        values.push_back(-magnitude);
    }
    const char* const names[] = {"Diffuser 32x", "Diffuser 8x", "Delay",  "Resonator",
                                 "Comb 2x",      "LP Moog",     "LP 30dB"};
    for (const char* name : names) {
        int entry = 0;
        while (entry < kFilterTypeCount && std::string(filterTypeNames[entry]) != name) ++entry;
        ASSERT_LT(entry, kFilterTypeCount) << name;
        for (float routing : {0.0f, 1.0f}) expectSettled({entry, 8, routing}, values, 100);
    }
}

}  // namespace
