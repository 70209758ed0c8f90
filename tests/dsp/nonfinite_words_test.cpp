// The vector check for values out of range (NaN, infinity, a magnitude of
// 2^50 or more) against the word-by-word one: every kind of word at every
// place of stretches of many lengths, and nothing outside the stretch
// looked at.
#include "dsp/nonfinite_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

float fromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Word {
    const char* name;
    uint32_t bits;
    bool outOfRange;
};

// The edges of the test: every NaN class, both infinities, the largest
// finite values, both sides of the limit, denormals and zeros.
constexpr Word kWords[] = {
    {"quiet NaN", 0x7FC00000u, true},
    {"negative quiet NaN", 0xFFC00000u, true},
    {"signalling NaN", 0x7F800001u, true},
    {"NaN, all mantissa bits", 0x7FFFFFFFu, true},
    {"NaN, sign and all bits", 0xFFFFFFFFu, true},
    {"+infinity", 0x7F800000u, true},
    {"-infinity", 0xFF800000u, true},
    {"largest finite", 0x7F7FFFFFu, true},
    {"-largest finite", 0xFF7FFFFFu, true},
    {"2^50", 0x58800000u, true},
    {"-2^50", 0xD8800000u, true},
    {"just below 2^50", 0x587FFFFFu, false},
    {"-just below 2^50", 0xD87FFFFFu, false},
    {"1e30", 0x7149F2CAu, true},
    {"smallest denormal", 0x00000001u, false},
    {"largest denormal", 0x007FFFFFu, false},
    {"-largest denormal", 0x807FFFFFu, false},
    {"-0", 0x80000000u, false},
    {"one", 0x3F800000u, false},
    {"exponent one short", 0x7F000000u, true},
};

TEST(NonFiniteWords, TheVectorCheckAnswersAsTheWordByWordOne) {
    const int counts[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,   9,   12,  13,
                          15, 16, 17, 31, 32, 33, 46, 47, 100, 255, 999, 1000};
    for (int count : counts) {
        // Guard words on both sides hold infinities: a read outside the
        // stretch would report them.
        std::vector<float> buffer((size_t)count + 8, fromBits(0x7F800000u));
        float* words = buffer.data() + 4;
        for (int i = 0; i < count; ++i) words[i] = 0.001f * (float)(i - 500);
        EXPECT_FALSE(anyOutOfRangeWords(words, count)) << "count " << count;
        EXPECT_FALSE(anyOutOfRangeWordsPlain(words, count)) << "count " << count;
        for (const Word& word : kWords) {
            // Every place of the short stretches; the edges and a middle of
            // the long ones.
            std::vector<int> places;
            for (int i = 0; i < count; ++i)
                if (count <= 64 || i < 9 || i > count - 10 || i == count / 2) places.push_back(i);
            for (int place : places) {
                const float saved = words[place];
                words[place] = fromBits(word.bits);
                EXPECT_EQ(anyOutOfRangeWordsPlain(words, count), word.outOfRange)
                    << word.name << " count " << count << " place " << place;
                EXPECT_EQ(anyOutOfRangeWords(words, count), word.outOfRange)
                    << word.name << " count " << count << " place " << place;
                words[place] = saved;
            }
        }
    }
}

}  // namespace
