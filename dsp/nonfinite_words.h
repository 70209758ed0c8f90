// Whether a stretch of float words holds a value no signal memory may keep:
// a NaN, an infinity, or a finite value of magnitude kMemoryMagnitudeLimit
// or more. Read as bits (no arithmetic on the values, so denormals and
// signalling NaNs are words like any other). The check of every filter
// record at every control tick.
#pragma once

#include <cstdint>

// 2^50, about 1.1e15: some 300 dB above full scale, far beyond anything a
// filter memory reaches from audio, and low enough that a memory below it
// stays finite through every stage after it. The distortion stage squares
// its input times a gain of up to 300 (Pow2's 2·s²) and a diffuser adds 30
// taps with a gain of 4/15 each: a memory of 1e30, finite, would come out
// as infinity there for seconds while it rings out. A value at or above
// the limit is treated as a NaN is.
constexpr uint32_t kMemoryMagnitudeLimitBits = 0x58800000u;  // 2^50

// Four words per pass in SSE2 lanes: the same answer as the plain form for
// every word.
bool anyOutOfRangeWords(const float* words, int count);

// One word at a time: the reference the vector form is tested against.
bool anyOutOfRangeWordsPlain(const float* words, int count);

// The same test for one word.
bool outOfRangeWord(const float* word);
