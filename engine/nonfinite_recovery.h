// Brings a channel back after a NaN, an infinity or a huge value has
// reached its memory (dsp/nonfinite_recovery.h). The control tick calls recoverNonFiniteState
// once per millisecond.
#pragma once

#include "dsp/nonfinite_recovery.h"

class Engine;

// The control tick's check of both channel records and the distortion
// stage's memory for NaN, infinity and magnitudes of 2^50 or more, and of
// the smoothed cutoff and resonance for NaN and infinity (a non-finite
// smoothed value, left by a NaN or infinite parameter, would never leave
// the one-pole smoother again; it restarts from the values of the last
// design).
// Runs on the audio thread.
void recoverNonFiniteState(Engine& engine);
