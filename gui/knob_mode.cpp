/*
 * Keeps one process-wide knob mode in a relaxed atomic, so reading or replacing it needs no lock.
 */
#include "gui/knob_mode.h"

#include <atomic>

namespace {
std::atomic<int> globalKnobMode{kCircularMode};
}

CKnobMode getGlobalKnobMode() {
    return (CKnobMode)globalKnobMode.load(std::memory_order_relaxed);
}

bool setGlobalKnobMode(long mode) {
    if (mode < kCircularMode || mode > kLinearMode) return false;
    globalKnobMode.store((int)mode, std::memory_order_relaxed);
    return true;
}
