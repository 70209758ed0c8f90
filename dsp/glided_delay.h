// The glided delay line: a fractional delay whose read position slides
// linearly from the previous design's length to the new one over as many
// samples as ran between the two designs, so a swept delay never clicks.
// The resonator and the combs (comb.cpp) and the plain delay (delay.cpp)
// are built on it.
//
// Record layout (state classes 4, 5, 6 and 11):
//   word 10          delayLength: length set by the latest design, at most 32767
//   word 11          prevDelayLength: the delayLength of the design before it
//   word 12          glideLength: samples over which the read delay glides
//   word 14          glideCount: samples processed since the latest design
//   word 15          feedback (resonator and combs)
//   word 20          writePos: write index into the ring, 0..32767
//   words 40..32807  delayLine: 32768 samples used as a ring
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/fast_math_sse.h"
#include "dsp/filter_state.h"

constexpr int kGlideWordDelayLength = 10;
constexpr int kGlideWordPrevDelayLength = 11;
constexpr int kGlideWordGlideLength = 12;
constexpr int kGlideWordGlideCount = 14;
constexpr int kGlideWordFeedback = 15;
constexpr int kGlideWordWritePos = 20;
constexpr int kGlideWordDelayLine = 40;

constexpr uint32_t kRingMask = 32767;
constexpr float kMaxDelayLength = 32767.0f;

// The design frame: the old target becomes the glide's start, the samples
// run since the previous design become the glide's length, and the new
// length (limited to 32767, no lower limit) becomes the target.
inline void designGlidedDelay(FilterState* state, float length) {
    float* w = state->w;
    w[kGlideWordPrevDelayLength] = w[kGlideWordDelayLength];
    w[kGlideWordGlideLength] = w[kGlideWordGlideCount];
    w[kGlideWordGlideCount] = 0.0f;
    w[kGlideWordDelayLength] = length > kMaxDelayLength ? kMaxDelayLength : length;
}

// glideCount / glideLength limited to 0..1; a glide length of 0 gives 1.
inline float glideRatio(float glideCount, float glideLength) {
    float r = glideCount / glideLength;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

inline float glidedDelay(float r, float prevLength, float length) {
    return (1.0f - r) * prevLength + r * length;
}

// One interpolated read at a fractional delay: the whole part as a ring
// offset, the fraction as the two weights.
struct RingTap {
    uint32_t offset;
    float nearWeight;  // 1 - fraction, for the sample offset back
    float farWeight;   // fraction, for the one before it
};

// The SSE conversion keeps any delay defined: out of range or NaN it gives
// INT32_MIN, which the ring mask folds into the ring like any other offset.
inline RingTap ringTapAt(float delay) {
    int32_t whole = truncToIntSse(delay);
    float fraction = delay - (float)whole;
    return {(uint32_t)whole, 1.0f - fraction, fraction};
}

// A delay below one sample mixes the value just written at w with the one
// before it. Offsets wrap around the ring.
inline float readTap(const float* line, uint32_t w, const RingTap& tap) {
    return tap.nearWeight * line[(w - tap.offset) & kRingMask] +
           tap.farWeight * line[(w - tap.offset - 1u) & kRingMask];
}

// The kernel frame. Voice says how many taps it reads (at D, 2D, ... ) and
// what it makes of them:
//   static constexpr int kTaps;
//   explicit Voice(const FilterState*)           per-call constants
//   float process(float* line, uint32_t w, float x, const float* taps) const
//     x is the input plus 1e-6, already written at line[w]; answers the
//     output sample and may write feedback back into line[w].
//
// Per sample: write x + 1e-6, advance glideCount, read the taps at the
// glided delay, let the voice combine them, advance the write index. Until
// the glide ratio reaches 1 the delay is recomputed per sample; once it has
// reached 1 it stays there (glideCount only grows), so the taps are worked
// out once for the rest of the block.
template <class Voice>
void runGlidedDelay(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    constexpr int kTaps = Voice::kTaps;
    float* words = state->w;
    float* line = words + kGlideWordDelayLine;
    const Voice voice(state);
    const float length = words[kGlideWordDelayLength];
    const float prevLength = words[kGlideWordPrevDelayLength];
    const float glideLength = words[kGlideWordGlideLength];
    float glideCount = words[kGlideWordGlideCount];
    uint32_t w = (uint32_t)truncToIntSse(words[kGlideWordWritePos]) & kRingMask;

    RingTap taps[(size_t)kTaps];
    auto setTaps = [&](float delay) {
        for (int m = 0; m < kTaps; ++m) taps[m] = ringTapAt((float)(m + 1) * delay);
    };
    auto step = [&](int i) {
        float x = samples[i] + 0.000001f;
        line[w] = x;
        float values[(size_t)kTaps];
        for (int m = 0; m < kTaps; ++m) values[m] = readTap(line, w, taps[m]);
        samples[i] = voice.process(line, w, x, values);
        w = (w + 1) & kRingMask;
    };

    int i = 0;
    bool settled = false;
    while (i < count && !settled) {
        glideCount += 1.0f;
        float r = glideRatio(glideCount, glideLength);
        setTaps(glidedDelay(r, prevLength, length));
        step(i++);
        // glideLength >= 0 keeps the ratio non-decreasing from here on.
        settled = r == 1.0f && glideLength >= 0.0f;
    }
    for (; i < count; ++i) {
        glideCount += 1.0f;
        step(i);
    }
    words[kGlideWordGlideCount] = glideCount;
    words[kGlideWordWritePos] = (float)w;
}
