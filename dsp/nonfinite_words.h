// Whether a stretch of float words holds a value no signal memory may keep:
// a NaN, an infinity, or a finite value of magnitude 2^50 or more
// (kMemoryMagnitudeLimitBits). Read as bits (no arithmetic on the values,
// so denormals and signalling NaNs are words like any other). The check of
// every filter record at every control tick.
#pragma once

#include <cstdint>

// 2^50, about 1.1e15: some 300 dB above full scale, far beyond anything a
// filter memory reaches from audio, and low enough that the stages after a
// memory below it stay finite. A diffuser sums up to 30 taps at 2/15 each
// (at most 4.5e15 from such memory), and Pow2 after it squares its input
// times a gain of up to 300 (2·s², finite while s stays below 1.3e19). A
// memory of 1e30, finite, would come out of Pow2 as infinity for seconds
// while the diffuser rings it out. A value at or above the limit is
// treated as a NaN is.
constexpr uint32_t kMemoryMagnitudeLimitBits = 0x58800000u;  // 2^50

// Four words per pass in SSE2 lanes: the same answer as the plain form for
// every word.
bool anyOutOfRangeWords(const float* words, int count);

// One word at a time: the reference the vector form is tested against.
bool anyOutOfRangeWordsPlain(const float* words, int count);

// The same test for one word.
bool outOfRangeWord(const float* word);
