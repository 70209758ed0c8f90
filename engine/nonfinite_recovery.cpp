#include "engine/nonfinite_recovery.h"

#include <algorithm>
#include <cmath>

#include "dsp/fast_math.h"
#include "engine/engine.h"

namespace {

// A smoothed value that is NaN or infinite stays so (s = 0.02·t + 0.98·s).
// It restarts at the value the filter was last designed with (clamped to
// 0..1, so finite), and from there glides to its target as after any move.
void recoverSmoothed(std::atomic<float>& smoothed, float designed) {
    if (!std::isfinite(smoothed.load(std::memory_order_relaxed)))
        smoothed.store(designed, std::memory_order_relaxed);
}

}  // namespace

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
