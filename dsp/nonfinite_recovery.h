// Finds NaN and infinity in a channel's feedback memory and clears it.
// Every recursive kernel and the distortion stage feed their output back
// into themselves, so one non-finite input sample would otherwise leave
// that channel producing NaN (or, through the bit crusher's integer
// conversion, huge values) until the filter type changes. A memory that
// holds a non-finite value is cleared as resetFilterState and
// Distortion::reset clear it. Finite memory is only read, never written, so
// for every signal that keeps the memory finite the output is unchanged
// bit for bit.
#pragma once

#include "dsp/distortion.h"
#include "dsp/filter_state.h"

// Whether the words the record's state class keeps its memory in hold a
// NaN or an infinity. Scalar memory words are read whole; of a delay
// line's ring only the recentSlots slots up to the write position are
// read: a sample can only enter the ring at the write position, so reading
// what was written since the previous check finds every non-finite value
// the moment it arrives. Reads bits only (no arithmetic on the values).
bool filterMemoryIsNonFinite(const FilterState& state, int recentSlots);

// Clears the record's delay memory (resetFilterState) when
// filterMemoryIsNonFinite finds a bad value; answers whether it did.
bool recoverFilterRecord(FilterState& state, int recentSlots);

// Zeroes each channel's smoothing memory of the distortion stage that is not
// finite; answers whether any was.
bool recoverDistortionMemory(Distortion& distortion);
