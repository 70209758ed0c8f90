#include "dsp/nonfinite_recovery.h"

#include <algorithm>
#include <cstdint>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_record_layout.h"
#include "dsp/nonfinite_words.h"

namespace {

constexpr uint32_t kSlotMask = kRecordRingSlots - 1;

// The slots from recentSlots before the write index up to the index itself:
// the kernels store the index either of the slot just written or of the
// one to write next, so both ends are covered.
bool recentRingSlotsOutOfRange(const FilterState& state, int ringStart, int recentSlots) {
    const float* ring = state.w + ringStart;
    int count = std::clamp(recentSlots + 1, 1, kRecordRingSlots);
    uint32_t end = ((uint32_t)truncToInt(state.w[kRecordRingWriteWord]) & kSlotMask) + 1;
    uint32_t begin = (end - (uint32_t)count) & kSlotMask;
    if (begin < end) return anyOutOfRangeWords(ring + begin, (int)(end - begin));
    return anyOutOfRangeWords(ring + begin, (int)((uint32_t)kRecordRingSlots - begin)) ||
           anyOutOfRangeWords(ring, (int)end);
}

}  // namespace

bool filterMemoryIsOutOfRange(const FilterState& state, int recentSlots) {
    const FilterRecordLayout* layout = filterRecordLayout(state);
    if (!layout) return false;
    const WordRange memory = layout->memory;
    if (anyOutOfRangeWords(state.w + memory.first, memory.last - memory.first + 1)) return true;
    return layout->ringStart != 0 &&
           recentRingSlotsOutOfRange(state, layout->ringStart, recentSlots);
}

bool recoverFilterRecord(FilterState& state, int recentSlots) {
    if (!filterMemoryIsOutOfRange(state, recentSlots)) return false;
    resetFilterState(&state);
    return true;
}

bool recoverDistortionMemory(Distortion& distortion) {
    bool found = false;
    for (float& memory : distortion.memory) {
        if (outOfRangeWord(&memory)) {
            memory = 0.0f;
            found = true;
        }
    }
    return found;
}
