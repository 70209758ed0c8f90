#include "dsp/nonfinite_words.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// A float is NaN or infinite exactly when all its exponent bits are set.
constexpr uint32_t kExponentBits = 0x7F800000u;

}  // namespace

bool anyNonFiniteWordsPlain(const float* words, int count) {
    uint32_t found = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, words + i, sizeof bits);
        found |= (uint32_t)((bits & kExponentBits) == kExponentBits);
    }
    return found != 0;
}

bool anyNonFiniteWords(const float* words, int count) {
    if (count < 4) return anyNonFiniteWordsPlain(words, count);
    // The same test per lane as the plain form, in integer lanes; the last
    // four words are read once more from count - 4, so a count that is not
    // a multiple of four needs no word-by-word tail (a word read twice
    // answers the same).
    const __m128i exponent = _mm_set1_epi32((int)kExponentBits);
    auto flagged = [&](int i) {
        __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        return _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent);
    };
    __m128i found = flagged(count - 4);
    for (int i = 0; i + 4 <= count; i += 4) found = _mm_or_si128(found, flagged(i));
    return _mm_movemask_epi8(found) != 0;
}
