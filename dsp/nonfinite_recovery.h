// Finds values no signal memory may hold (NaN, infinity, or a magnitude
// of 2^50 or more: dsp/nonfinite_words.h) in a channel's feedback memory
// and clears it. Every recursive kernel and the distortion stage feed
// their output back into themselves, so one non-finite input sample would
// otherwise leave that channel producing NaN (or, through the bit
// crusher's integer conversion, huge values) until the filter type
// changes, and one huge finite sample would ring in a diffuser for seconds
// and come out of the stages after it as infinity. A memory that holds
// such a value is cleared as resetFilterState and Distortion::reset clear
// it. Memory within range is only read, never written, so for every signal
// that keeps the memory within range the output is unchanged bit for bit.
#pragma once

#include "dsp/distortion.h"
#include "dsp/filter_state.h"

// Whether the words the record's state class keeps its memory in hold a
// value out of range. Scalar memory words are read whole; of a delay
// line's ring only the recentSlots slots up to the write position are
// read: a sample can only enter the ring at the write position, so reading
// what was written since the previous check finds every such value the
// moment it arrives. Reads bits only (no arithmetic on the values).
bool filterMemoryIsOutOfRange(const FilterState& state, int recentSlots);

// Clears the record's delay memory (resetFilterState) when
// filterMemoryIsOutOfRange finds a bad value; answers whether it did.
bool recoverFilterRecord(FilterState& state, int recentSlots);

// Zeroes each channel's smoothing memory of the distortion stage that is
// out of range; answers whether any was.
bool recoverDistortionMemory(Distortion& distortion);
