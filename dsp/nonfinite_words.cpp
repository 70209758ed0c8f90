#include "dsp/nonfinite_words.h"

#include <emmintrin.h>

#include <cstring>

namespace {

// A float's magnitude bits order like its magnitude, and every NaN and
// both infinities lie above every finite value; as signed 32-bit integers
// they are all positive, so one signed comparison per word answers.
constexpr uint32_t kMagnitudeBits = 0x7FFFFFFFu;

}  // namespace

bool outOfRangeWord(const float* word) {
    uint32_t bits;
    std::memcpy(&bits, word, sizeof bits);
    return (bits & kMagnitudeBits) >= kMemoryMagnitudeLimitBits;
}

bool anyOutOfRangeWordsPlain(const float* words, int count) {
    uint32_t found = 0;
    for (int i = 0; i < count; ++i) found |= (uint32_t)outOfRangeWord(words + i);
    return found != 0;
}

bool anyOutOfRangeWords(const float* words, int count) {
    if (count < 4) return anyOutOfRangeWordsPlain(words, count);
    // The same test per lane as the plain form, in integer lanes; the last
    // four words are read once more from count - 4, so a count that is not
    // a multiple of four needs no word-by-word tail (a word read twice
    // answers the same).
    const __m128i magnitude = _mm_set1_epi32((int)kMagnitudeBits);
    const __m128i belowLimit = _mm_set1_epi32((int)(kMemoryMagnitudeLimitBits - 1));
    auto flagged = [&](int i) {
        __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        return _mm_cmpgt_epi32(_mm_and_si128(bits, magnitude), belowLimit);
    };
    __m128i found = flagged(count - 4);
    for (int i = 0; i + 4 <= count; i += 4) found = _mm_or_si128(found, flagged(i));
    return _mm_movemask_epi8(found) != 0;
}
