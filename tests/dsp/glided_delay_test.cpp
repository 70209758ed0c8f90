/*
 * Checks the four comb kernels and the delay kernel, whose read distance glides from the previous
 * design's length to the new one. One test runs each kernel against a plain loop over the same
 * record words and requires identical bits. Others fill the ring with its own indices, so that an
 * output sample reveals the delay it was read at, and follow the glide through design, kernel and
 * redesign. The rest cover the length limit, empty blocks and record values no design writes.
 */
#include "dsp/glided_delay.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/comb.h"
#include "dsp/delay.h"
#include "dsp/filter_design.h"
#include "tests/dsp/delay_mod_support.h"

namespace {

using namespace delay_mod_test;

constexpr int kGlidedCodes[] = {kTypeCodeResonator, kTypeCodeComb2x, kTypeCodeComb3x,
                                kTypeCodeComb5x, kTypeCodeDelay};

// The kernel frame one sample at a time, straight from its steps: write,
// advance the glide, read each multiple of D on its own, combine, feed back,
// advance the write index.
void referenceKernel(int code, float* x, int n, FilterState* s) {
    float* w = s->w;
    float* line = w + 40;
    for (int i = 0; i < n; ++i) {
        int wi = (int)w[20];
        // The sample enters the ring before the taps read it, so a distance below one sample
        // blends in the current input: 0.25 gives 0.75 of this slot and 0.25 of the one before.
        float xp = x[i] + 0.000001f;
        line[wi] = xp;
        // Counting before dividing makes the first sample after a design move already: with a
        // glide of 44 samples r starts at 1/44 and reaches 1 on the 44th. A zero w[12] divides to
        // infinity, which the clamp turns into 1, so the new length w[10] applies at once.
        w[14] = w[14] + 1.0f;
        float r = w[14] / w[12];
        if (r < 0.0f) r = 0.0f;
        if (r > 1.0f) r = 1.0f;
        float d = (1.0f - r) * w[11] + r * w[10];
        // Linear interpolation between two neighbouring slots. The mask wraps negative indices as
        // well: wi 10 and k 250 give -240, which lands on slot 32528.
        auto tap = [&](float e) {
            int k = (int)e;
            float phi = e - (float)k;
            return (1.0f - phi) * line[(wi - k) & 32767] + phi * line[(wi - k - 1) & 32767];
        };
        float y = 0.0f, k = 0.0f;
        switch (code) {
            case kTypeCodeResonator:
                y = xp - tap(d), k = w[15];
                break;
            case kTypeCodeComb2x:
                y = (tap(d) + xp) * 0.5f, k = 2.0f * w[15];
                break;
            case kTypeCodeComb3x:
                y = xp - tap(d) + tap(2.0f * d), k = 0.49f * w[15];
                break;
            case kTypeCodeComb5x:
                y = xp - tap(d) + tap(2.0f * d) - tap(3.0f * d) + tap(4.0f * d), k = 0.25f * w[15];
                break;
        }
        if (code == kTypeCodeDelay) {
            x[i] = tap(d);
        } else {
            // Feedback replaces the plain input in its slot only after the taps have been read;
            // doing it earlier would change taps shorter than one sample.
            line[wi] = xp + k * y;
            x[i] = y * w[9];
        }
        w[20] = (float)((wi + 1) & 32767);
    }
}

TEST(GlidedDelay, KernelsMatchThePlainLoopBitForBit) {
    Noise rng(77);
    for (int code : kGlidedCodes)
        expectMatchesReferenceAcrossRedesigns(
            rng, code, 8, 12,
            [code](float* x, int n, FilterState* s) { referenceKernel(code, x, n, s); });
}

// A ring holding its own index as value: a read at delay D from write
// index w answers about w - D while the reads stay behind the writes.
std::unique_ptr<FilterState> rampRecord(float writePos) {
    auto state = freshRecord();
    for (int i = 0; i < 32768; ++i) state->w[kGlideWordDelayLine + i] = (float)i;
    state->w[kGlideWordWritePos] = writePos;
    return state;
}

TEST(GlidedDelay, ReadDelayGlidesLinearlyBetweenTwoDesigns) {
    auto state = rampRecord(20000.0f);
    designGlidedDelay(state.get(), 100.0f);
    std::vector<float> block(44, 0.0f);
    delayKernel(block.data(), 44, state.get());
    for (int i = 0; i < 44; ++i)
        ASSERT_NEAR(20000.0f + (float)i - block[(size_t)i], 100.0f, 0.01f) << i;

    designGlidedDelay(state.get(), 120.0f);
    EXPECT_EQ(state->w[kGlideWordPrevDelayLength], 100.0f);
    EXPECT_EQ(state->w[kGlideWordGlideLength], 44.0f);
    EXPECT_EQ(state->w[kGlideWordGlideCount], 0.0f);
    // 64 samples: the reads stay behind the first write at 20000.
    std::vector<float> next(64, 0.0f);
    delayKernel(next.data(), 64, state.get());
    for (int j = 0; j < 64; ++j) {
        // j + 1 because the kernel counts before it reads: the first sample sits at 100 + 20/44 =
        // 100.45, the 44th at 120, and the clamp holds it there.
        float expected = j < 44 ? 100.0f + 20.0f * (float)(j + 1) / 44.0f : 120.0f;
        ASSERT_NEAR(20044.0f + (float)j - next[(size_t)j], expected, 0.01f) << j;
    }
    EXPECT_EQ(state->w[kGlideWordGlideCount], 64.0f);
    EXPECT_EQ(state->w[kGlideWordWritePos], 20108.0f);
}

TEST(GlidedDelay, GlideRunsOnAcrossKernelCalls) {
    auto state = rampRecord(10000.0f);
    designGlidedDelay(state.get(), 300.0f);
    // Setting the count by hand makes the next glide 100 samples long without running the kernel,
    // which would overwrite part of the ramp.
    state->w[kGlideWordGlideCount] = 100.0f;
    designGlidedDelay(state.get(), 200.0f);
    std::vector<float> out;
    // The sizes add up to 100, the whole glide, and include an empty and a one-sample block.
    for (int n : {7, 0, 1, 30, 62}) {
        std::vector<float> block((size_t)n, 0.0f);
        delayKernel(block.data(), n, state.get());
        out.insert(out.end(), block.begin(), block.end());
    }
    for (int j = 0; j < 100; ++j)
        ASSERT_NEAR(10000.0f + (float)j - out[(size_t)j], 300.0f - 100.0f * (float)(j + 1) / 100.0f,
                    0.01f)
            << j;
}

TEST(GlidedDelay, FirstDesignOnAClearedRecordReadsAtItsLength) {
    auto state = rampRecord(5000.0f);
    // With nothing counted yet there is no glide to run, so the first read must already use 250.5
    // rather than start from the cleared previous length: it falls halfway between slots 4749 and
    // 4750.
    designGlidedDelay(state.get(), 250.5f);
    std::vector<float> block(10, 0.0f);
    delayKernel(block.data(), 10, state.get());
    for (int j = 0; j < 10; ++j) EXPECT_NEAR(5000.0f + (float)j - block[(size_t)j], 250.5f, 0.01f);
}

TEST(GlidedDelay, LengthIsLimitedAboveOnly) {
    auto state = freshRecord();
    designGlidedDelay(state.get(), 1e9f);
    EXPECT_EQ(state->w[kGlideWordDelayLength], 32767.0f);
    designGlidedDelay(state.get(), 0.25f);
    EXPECT_EQ(state->w[kGlideWordDelayLength], 0.25f);
    EXPECT_EQ(state->w[kGlideWordPrevDelayLength], 32767.0f);
}

TEST(GlidedDelay, EmptyBlockChangesNothing) {
    for (int code : kGlidedCodes) {
        auto state = freshRecord();
        FilterKernel kernel = designFilter(44100, code, 0.4f, 0.7f, state.get());
        Noise noise(1);
        std::vector<float> warmup = noise.block(100, 0.5f);
        kernel(warmup.data(), 100, state.get());
        // A redesign just before the empty call leaves a glide waiting, so a kernel that advanced
        // its count without samples would show up in the record.
        designFilter(44100, code, 0.6f, 0.7f, state.get());
        auto before = copyRecord(*state);
        float sample = 0.5f;
        kernel(&sample, 0, state.get());
        EXPECT_EQ(sample, 0.5f);
        EXPECT_TRUE(sameRecord(*state, *before)) << code;
    }
}

TEST(GlidedDelay, RingIndicesStayDefinedForAnyRecordValues) {
    // Lengths a design never writes (negative, huge, NaN) still read inside
    // the ring.
    for (float length : {-5.5f, -1e12f, 1e12f, NAN, INFINITY})
        for (float writePos : {0.0f, 32767.0f, -3.0f, 1e20f, NAN}) {
            auto state = freshRecord();
            state->w[kGlideWordDelayLength] = length;
            state->w[kGlideWordPrevDelayLength] = length;
            state->w[kGlideWordWritePos] = writePos;
            state->w[kGlideWordGlideLength] = 3.0f;
            state->w[kGlideWordFeedback] = 0.5f;
            state->w[kWordGain] = 1.0f;
            std::vector<float> block(40, 0.25f);
            comb5xKernel(block.data(), 40, state.get());
            delayKernel(block.data(), 40, state.get());
            float pos = state->w[kGlideWordWritePos];
            // Comparisons with NaN are false, so this range check rejects a NaN index too.
            EXPECT_TRUE(pos >= 0.0f && pos <= 32767.0f);
        }
}

}  // namespace
