#include "dsp/filter_record_layout.h"

#include <algorithm>

#include "dsp/biquad.h"
#include "dsp/delay.h"
#include "dsp/fast_math.h"
#include "dsp/glided_delay.h"
#include "dsp/ladder.h"
#include "dsp/modulation.h"
#include "dsp/svf.h"

namespace {

constexpr WordRange kNone = {0, -1};

// A biquad pair: sections A and B, each with five coefficients and memory
// words (p1, p2, p2 of the sample before) at 30..32 and 40..42.
constexpr FilterRecordLayout kBiquadPair = {
    {kBiquadSectionA, kBiquadSectionA + 4},
    {kBiquadSectionB, kBiquadSectionB + 4},
    {kBiquadMemoryA, kBiquadMemoryB + 2},
    0,
    0,
    0,
};

// The glided delay line (resonator, combs, delay): eight design words, the
// write index, and the ring.
constexpr FilterRecordLayout kGlidedDelay = {
    {kGlideWordDelayLength, 17}, kNone, {kGlideWordWritePos, kGlideWordWritePos},
    kGlideWordDelayLine,         0,     0,
};

constexpr FilterRecordLayout kLayouts[] = {
    kBiquadPair,  // 0: biquad pairs
    kBiquadPair,  // 1: "W-Shape"
    kBiquadPair,  // 2: the phaser
    // 3: state-variable filters: f, q, three mix weights; low, band, high
    {{kSvfWordF, kSvfWordHighMix}, kNone, {kSvfWordLow, kSvfWordHigh}, 0, 0, 0},
    kGlidedDelay,  // 4: resonator
    kGlidedDelay,  // 5: "Comb 2x"
    kGlidedDelay,  // 6: "Comb 3x", "Comb 5x"
    // 7: amplitude modulation: increment, depth; the modulator's phase
    {{kAmWordIncrement, kAmWordDepth}, kNone, {kAmWordPhase, kAmWordPhase}, 0, 0, 0},
    // 8: frequency modulation: write index, phase, depth, the low-pass state
    // and the line
    {{kFmWordIncrement, kFmWordIncrement + 7},
     kNone,
     {kFmWordWritePos, kFmWordHigh},
     kFmWordDelayLine,
     0,
     0},
    // 9: resampling: hold length and scale; held value, accumulator, count
    {{kResampleWordHoldLength, kResampleWordHoldScale},
     kNone,
     {kResampleWordHeld, kResampleWordHoldCount},
     0,
     0,
     0},
    // 10: ladder: a, p, k, five mix weights; input and stage values
    {{kLadderWordA, kLadderWordMix + 4},
     kNone,
     {kLadderWordInput, kLadderWordStageIn + 3},
     0,
     0,
     0},
    kGlidedDelay,  // 11: "Delay"
    // 12: diffusers: five design words and the tap table; write index,
    // feedback smoother, and the line
    {{kDiffuserWordSpread, kDiffuserWordFeedbackSmooth},
     kNone,
     {kDiffuserWordWritePos, kDiffuserWordTapDelays - 1},
     kDiffuserWordDelayLine,
     kDiffuserWordTapDelays,
     kDiffuserWordTapCount},
};

constexpr int kLayoutCount = (int)(sizeof kLayouts / sizeof kLayouts[0]);

}  // namespace

const FilterRecordLayout* filterRecordLayout(int stateClass) {
    if (stateClass < 0 || stateClass >= kLayoutCount) return nullptr;
    return &kLayouts[stateClass];
}

const FilterRecordLayout* filterRecordLayout(const FilterState& state) {
    return filterRecordLayout(truncToInt(state.w[kWordStateClass]));
}

int lastClearedWord(const FilterRecordLayout& layout) {
    return layout.ringStart != 0 ? layout.ringStart + kRecordRingSlots - 1 : layout.memory.last;
}

int tapTableLength(const FilterRecordLayout& layout, const FilterState& state) {
    if (layout.tapTableStart == 0) return 0;
    return std::clamp(truncToInt(state.w[layout.tapCountWord]), 0,
                      layout.ringStart - layout.tapTableStart);
}
