// How the recursive families use their record around a design: which words a
// redesign, resetFilterState and copyFilterDesign touch, per state class.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/filter_design.h"
#include "tests/dsp/filter_type_lists.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::design;
using filter_test::Designed;

// Both ends belong to the range: {10, 14} is five words.
struct WordRange {
    int first, last;
};

// The words one state class uses. The tests below treat any word from 4 up that is in neither
// list, other than the state class and the gain, as one a redesign must leave alone.
struct ClassCase {
    const char* name;
    int code;
    int stateClass;
    std::vector<WordRange> coefficients;
    std::vector<WordRange> memory;
};

// Classes 0, 1 and 2 share one layout, so only the class word tells them apart here. LP Moog has a
// layout of its own, with eight coefficients in one range and nine memory words in two.
const ClassCase kClassCases[] = {
    {"LP 30dB", 0, 0, {{10, 14}, {20, 24}}, {{30, 32}, {40, 42}}},
    {"W-Shape", 15, 1, {{10, 14}, {20, 24}}, {{30, 32}, {40, 42}}},
    {"Phaser", 23, 2, {{10, 14}, {20, 24}}, {{30, 32}, {40, 42}}},
    {"LP 12dB", 28, 3, {{10, 14}}, {{20, 22}}},
    {"BR Analog", 83, 3, {{10, 14}}, {{20, 22}}},
    {"LP Moog", 42, 10, {{10, 17}}, {{20, 24}, {30, 33}}},
};

// An empty list contains no word.
bool inRanges(int word, const std::vector<WordRange>& ranges) {
    for (WordRange r : ranges)
        if (word >= r.first && word <= r.last) return true;
    return false;
}

// A record designed at one setting with some noise run through it, so that
// its memory words are all non-zero.
Designed warmed(int code, float cutoff, float resonance, uint32_t seed) {
    // The design starts from a zero-filled record, so whatever the memory holds afterwards comes
    // from the noise.
    Designed d = design(code, cutoff, resonance, 44100);
    std::vector<float> noise = filter_test::whiteNoise(1000, 0.5f, seed);
    d.run(noise);
    return d;
}

// Redesigning a running filter must keep its memory. The test first makes sure that the memory is
// non-zero, since a redesign that cleared it would otherwise pass unnoticed.
TEST(RecursiveFilterRecord, RedesignRewritesOnlyGainClassAndCoefficients) {
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(c.name);
        Designed d = warmed(c.code, 0.3f, 0.2f, 1);
        for (WordRange r : c.memory)
            for (int i = r.first; i <= r.last; ++i) EXPECT_NE(d.state->w[i], 0.0f) << i;
        auto before = filter_test::copyOf(*d.state);
        // The same type at another setting must answer the same kernel, so a caller's kernel
        // pointer still fits the record.
        EXPECT_EQ(designFilter(44100, c.code, 0.7f, 0.8f, d.state.get()), d.kernel);
        EXPECT_EQ(d.state->w[kWordStateClass], (float)c.stateClass);
        bool coefficientsMoved = false;
        for (int i = 4; i < kFilterStateWords; ++i) {
            if (inRanges(i, c.coefficients)) {
                // One changed coefficient is enough, because some may have the same value at both
                // settings.
                coefficientsMoved |= d.state->w[i] != before->w[i];
            } else if (i != kWordStateClass && i != kWordGain) {
                ASSERT_EQ(d.state->w[i], before->w[i]) << "word " << i;
            }
        }
        EXPECT_TRUE(coefficientsMoved);
    }
}

// Coefficients and header must survive a reset, so the filter can go on without a new design. The
// comparison runs over the whole record, not just the words the class uses.
TEST(RecursiveFilterRecord, ResetZeroesExactlyTheMemory) {
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(c.name);
        Designed d = warmed(c.code, 0.5f, 0.6f, 2);
        auto before = filter_test::copyOf(*d.state);
        resetFilterState(d.state.get());
        for (int i = 0; i < kFilterStateWords; ++i)
            ASSERT_EQ(d.state->w[i], inRanges(i, c.memory) ? 0.0f : before->w[i]) << "word " << i;
    }
}

// The two records differ in setting and in noise, so a word taken from the wrong side shows up as
// a mismatch.
TEST(RecursiveFilterRecord, CopyBringsHeaderAndCoefficientsButNotMemory) {
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(c.name);
        Designed left = warmed(c.code, 0.8f, 0.9f, 3);
        Designed right = warmed(c.code, 0.2f, 0.1f, 4);
        auto rightBefore = filter_test::copyOf(*right.state);
        copyFilterDesign(left.state.get(), right.state.get());
        for (int i = 0; i < kFilterStateWords; ++i) {
            // The header is copied whole, up to and including the gain word; beyond it only the
            // coefficients of the class are.
            bool copied = i <= kWordGain || inRanges(i, c.coefficients);
            ASSERT_EQ(right.state->w[i], copied ? left.state->w[i] : rightBefore->w[i])
                << "word " << i;
        }
        // With the same memory as well, the two records now run alike.
        for (WordRange r : c.memory)
            for (int i = r.first; i <= r.last; ++i) right.state->w[i] = left.state->w[i];
        std::vector<float> a = filter_test::whiteNoise(300, 0.5f, 5), b = a;
        left.run(a);
        right.run(b);
        EXPECT_EQ(a, b);
    }
}

// Runs over every recursive type, not just one per class. The block pointer is valid but the count
// is 0, so neither the samples nor any word of the record may change.
TEST(RecursiveFilterRecord, EmptyBlockChangesNothing) {
    for (const filter_test::NamedType& t : filter_test::recursiveFilterTypes()) {
        Designed d = warmed(t.code, 0.4f, 0.7f, 6);
        auto before = filter_test::copyOf(*d.state);
        float samples[4] = {0.1f, -0.2f, 0.3f, -0.4f};
        d.kernel(samples, 0, d.state.get());
        EXPECT_EQ(samples[0], 0.1f) << t.name;
        EXPECT_EQ(samples[3], -0.4f) << t.name;
        EXPECT_TRUE(filter_test::sameBits(d.state->w, before->w, kFilterStateWords)) << t.name;
    }
}

}  // namespace
