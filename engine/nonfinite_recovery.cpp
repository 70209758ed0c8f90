#include "engine/nonfinite_recovery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "engine/engine.h"

namespace {

// A float is NaN or infinite exactly when all its exponent bits are set.
constexpr uint32_t kExponentBits = 0x7F800000u;

bool anyNonFinite(const float* words, int count) {
    uint32_t found = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, words + i, sizeof bits);
        found |= (uint32_t)((bits & kExponentBits) == kExponentBits);
    }
    return found != 0;
}

// Where a state class keeps its memory: scalar words first..last (the
// words resetFilterState clears, without the ring) and, for the delay-line
// classes, the first word of the 32768-slot ring whose write index is in
// word 20.
struct MemoryWords {
    int first, last;
    int ringStart;  // 0: no ring
};

constexpr int kWriteIndexWord = 20;
constexpr int kRingSlots = 32768;
constexpr uint32_t kRingMask = kRingSlots - 1;

bool layoutOf(int stateClass, MemoryWords& words) {
    switch (stateClass) {
    case 0:  // biquad pairs and the phaser: two sections' six memory words
    case 1:
    case 2:
        words = {30, 42, 0};
        return true;
    case 3:  // state-variable filters: low, band, high
    case 9:  // resampling: held value, accumulator, hold count
        words = {20, 22, 0};
        return true;
    case 7:  // amplitude modulation: the modulator's phase
        words = {20, 20, 0};
        return true;
    case 10:  // ladder: input and stage values
        words = {20, 33, 0};
        return true;
    case 4:  // resonator, combs and delay: the glided delay line
    case 5:
    case 6:
    case 11:
        words = {20, 20, 40};
        return true;
    case 8:  // frequency modulation: phase, depth, low-pass, and its line
        words = {20, 32, 40};
        return true;
    case 12:  // diffusers: write index, feedback smoother, and their line
        words = {20, 29, 4000};
        return true;
    default:  // pass-through and zero-filled records keep no memory
        return false;
    }
}

// The slots from recentSlots before the write index up to the index itself:
// the kernels store the index either of the slot just written or of the
// one to write next, so both ends are covered.
bool recentRingSlotsNonFinite(const FilterState& state, int ringStart, int recentSlots) {
    const float* ring = state.w + ringStart;
    int count = std::clamp(recentSlots + 1, 1, kRingSlots);
    uint32_t end = ((uint32_t)truncToInt(state.w[kWriteIndexWord]) & kRingMask) + 1;
    uint32_t begin = (end - (uint32_t)count) & kRingMask;
    if (begin < end) return anyNonFinite(ring + begin, (int)(end - begin));
    return anyNonFinite(ring + begin, (int)(kRingSlots - begin)) ||
           anyNonFinite(ring, (int)end);
}

// A smoothed value that is NaN or infinite stays so (s = 0.02·t + 0.98·s).
// It restarts at the value the filter was last designed with (clamped to
// 0..1, so finite), and from there glides to its target as after any move.
void recoverSmoothed(std::atomic<float>& smoothed, float designed) {
    if (!std::isfinite(smoothed.load(std::memory_order_relaxed)))
        smoothed.store(designed, std::memory_order_relaxed);
}

}  // namespace

bool filterMemoryIsNonFinite(const FilterState& state, int recentSlots) {
    MemoryWords words;
    if (!layoutOf(truncToInt(state.w[kWordStateClass]), words)) return false;
    if (anyNonFinite(state.w + words.first, words.last - words.first + 1)) return true;
    return words.ringStart != 0 && recentRingSlotsNonFinite(state, words.ringStart, recentSlots);
}

bool recoverFilterRecord(FilterState& state, int recentSlots) {
    if (!filterMemoryIsNonFinite(state, recentSlots)) return false;
    resetFilterState(&state);
    return true;
}

bool recoverDistortionMemory(Distortion& distortion) {
    bool found = false;
    for (float& memory : distortion.memory) {
        if (!std::isfinite(memory)) {
            memory = 0.0f;
            found = true;
        }
    }
    return found;
}

void recoverNonFiniteState(Engine& engine) {
    DriverState& s = engine.driver();
    // Samples processed since the previous tick: at most the tick spacing
    // rounded up, at the previous tick's rate or (after a change) this one's.
    float rate = std::max(engine.effectiveSampleRate(), s.lastSampleRate);
    int recentSlots = truncToInt(rate / 1000.0f) + 2;
    recoverFilterRecord(s.leftState, recentSlots);
    recoverFilterRecord(s.rightState, recentSlots);
    if (s.distortion) recoverDistortionMemory(*s.distortion);
    recoverSmoothed(s.smoothedCutoff, s.leftState.w[kWordCutoff]);
    recoverSmoothed(s.smoothedReso, s.leftState.w[kWordResonance]);
}
