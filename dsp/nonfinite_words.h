// Whether a stretch of float words holds a NaN or an infinity, read as bits
// (no arithmetic on the values, so denormals and signalling NaNs are words
// like any other). The check of every filter record at every control tick.
#pragma once

// Four words per pass in SSE2 lanes: the same answer as the plain form for
// every word.
bool anyNonFiniteWords(const float* words, int count);

// One word at a time: the reference the vector form is tested against.
bool anyNonFiniteWordsPlain(const float* words, int count);
