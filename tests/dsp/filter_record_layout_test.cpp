// The words each state class's reset clears, design copy copies and
// non-finite check reads, word by word over the whole record, against a
// table of the ranges every class has always used.
#include "dsp/filter_record_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/nonfinite_recovery.h"

namespace {

using Ranges = std::vector<WordRange>;

struct ClassWords {
    float stateClass;
    float tapCount;  // word 12 (the diffusers read their tap count there)
    Ranges cleared;  // by resetFilterState
    Ranges copied;   // by copyFilterDesign, the header included
    Ranges checked;  // scalar words read by filterMemoryIsOutOfRange
    int ringStart;   // 0: no ring
};

constexpr WordRange kHeader = {0, 9};

// The diffusers keep taps 30 .. 30 + n - 1, n limited to 0..3970.
ClassWords diffuser(float tapCount, int n) {
    Ranges copied = {kHeader, {10, 14}};
    if (n > 0) copied.push_back({30, 30 + n - 1});
    return {12.0f, tapCount, {{20, 29}, {30 + n, 36767}}, copied, {{20, 29}}, 4000};
}

std::vector<ClassWords> everyClass() {
    std::vector<ClassWords> cases;
    for (float c : {0.0f, 1.0f, 2.0f, 2.9f})  // biquad pairs and the phaser
        cases.push_back({c, 0.0f, {{30, 42}}, {kHeader, {10, 14}, {20, 24}}, {{30, 42}}, 0});
    cases.push_back({3.0f, 0.0f, {{20, 22}}, {kHeader, {10, 14}}, {{20, 22}}, 0});
    for (float c : {4.0f, 5.0f, 6.0f, 11.0f})  // the glided delay line
        cases.push_back({c, 0.0f, {{20, 32807}}, {kHeader, {10, 17}}, {{20, 20}}, 40});
    cases.push_back({7.0f, 0.0f, {{20, 20}}, {kHeader, {10, 11}}, {{20, 20}}, 0});
    cases.push_back({8.0f, 0.0f, {{20, 32807}}, {kHeader, {10, 17}}, {{20, 32}}, 40});
    cases.push_back({9.0f, 0.0f, {{20, 22}}, {kHeader, {10, 11}}, {{20, 22}}, 0});
    cases.push_back({10.0f, 0.0f, {{20, 33}}, {kHeader, {10, 17}}, {{20, 33}}, 0});
    cases.push_back(diffuser(30.0f, 30));
    cases.push_back(diffuser(8.0f, 8));
    cases.push_back(diffuser(0.0f, 0));
    cases.push_back(diffuser(-5.0f, 0));
    cases.push_back(diffuser(5000.0f, 3970));
    for (float c : {-1.0f, 13.0f, 255.0f})  // no family: header only
        cases.push_back({c, 0.0f, {}, {kHeader}, {}, 0});
    return cases;
}

bool inRanges(const Ranges& ranges, int word) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](WordRange r) { return word >= r.first && word <= r.last; });
}

// Every word distinct and non-zero, apart from the class and the tap count.
void fillRecord(FilterState& state, const ClassWords& c, float sign) {
    for (int i = 0; i < kFilterStateWords; ++i) state.w[i] = sign * ((float)(i % 4096) + 0.5f);
    state.w[kWordStateClass] = c.stateClass;
    state.w[12] = c.tapCount;
}

TEST(FilterRecordLayout, ResetClearsExactlyTheMemoryOfEveryClass) {
    auto state = std::make_unique<FilterState>();
    auto before = std::make_unique<FilterState>();
    for (const ClassWords& c : everyClass()) {
        fillRecord(*before, c, 1.0f);
        *state = *before;
        resetFilterState(state.get());
        for (int i = 0; i < kFilterStateWords; ++i) {
            const float expected = inRanges(c.cleared, i) ? 0.0f : before->w[i];
            ASSERT_EQ(state->w[i], expected)
                << "class " << c.stateClass << " taps " << c.tapCount << " word " << i;
        }
    }
}

TEST(FilterRecordLayout, CopyTakesExactlyTheDesignOfEveryClass) {
    auto source = std::make_unique<FilterState>();
    auto target = std::make_unique<FilterState>();
    for (const ClassWords& c : everyClass()) {
        fillRecord(*source, c, 1.0f);
        fillRecord(*target, c, -1.0f);
        target->w[kWordStateClass] = 100.0f;
        copyFilterDesign(source.get(), target.get());
        for (int i = 0; i < kFilterStateWords; ++i) {
            const float expected = inRanges(c.copied, i) ? source->w[i] : -source->w[i];
            if (i == kWordStateClass || i == 12) continue;  // equal in both records
            ASSERT_EQ(target->w[i], expected)
                << "class " << c.stateClass << " taps " << c.tapCount << " word " << i;
        }
        EXPECT_EQ(target->w[kWordStateClass], c.stateClass);
    }
}

// A NaN in any one word is found exactly in the scalar memory words and in
// the ring's recent slots up to the write index (also across the ring's end).
TEST(FilterRecordLayout, CheckReadsExactlyTheMemoryOfEveryClass) {
    constexpr int kRecent = 46;
    auto state = std::make_unique<FilterState>();
    for (const ClassWords& c : everyClass()) {
        for (int writeIndex : {100, 10}) {
            std::fill(state->w, state->w + kFilterStateWords, 0.0f);
            state->w[kWordStateClass] = c.stateClass;
            state->w[12] = c.tapCount;
            state->w[20] = (float)writeIndex;
            ASSERT_FALSE(filterMemoryIsOutOfRange(*state, kRecent));
            for (int i = kFilterHeaderWords; i < kFilterStateWords; ++i) {
                bool expected = inRanges(c.checked, i);
                if (c.ringStart != 0 && i >= c.ringStart && i < c.ringStart + 32768) {
                    const int back = (writeIndex - (i - c.ringStart)) & 32767;
                    expected = expected || back <= kRecent;
                }
                const float kept = state->w[i];
                state->w[i] = std::numeric_limits<float>::quiet_NaN();
                ASSERT_EQ(filterMemoryIsOutOfRange(*state, kRecent), expected)
                    << "class " << c.stateClass << " write index " << writeIndex << " word " << i;
                state->w[i] = kept;
            }
        }
    }
}

}  // namespace
