// The covering array behind the stress runs: every pair of levels of every
// two factors appears, the same rows come every time, and its size stays
// near the lower bound (the product of the two largest factors).
#include "covering_array.h"

#include <gtest/gtest.h>

#include "stress_cases.h"

namespace {

TEST(CoveringArray, EveryPairOfLevelsAppears) {
    const std::vector<std::vector<int>> designs = {stress::factorLevels(), {2, 2, 2}, {3, 3, 3, 3},
                                                   {5, 1, 4, 2, 7},        {6},       {}};
    for (const auto& levels : designs) {
        auto rows = pairwiseCoveringArray(levels);
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), levels.size());
            for (size_t f = 0; f < row.size(); ++f) {
                ASSERT_GE(row[f], 0);
                ASSERT_LT(row[f], levels[f]);
            }
        }
        EXPECT_TRUE(uncoveredPairs(levels, rows).empty()) << levels.size() << " factors";
    }
}

TEST(CoveringArray, SameRowsEveryTime) {
    EXPECT_EQ(pairwiseCoveringArray(stress::factorLevels()),
              pairwiseCoveringArray(stress::factorLevels()));
}

TEST(CoveringArray, StressDesignStaysNearTheLowerBound) {
    auto rows = pairwiseCoveringArray(stress::factorLevels());
    const size_t lowerBound = (size_t)kFilterTypeCount * kDistortionTypeCount;  // 423
    EXPECT_GE(rows.size(), lowerBound);
    EXPECT_LE(rows.size(), lowerBound + lowerBound / 10);
    std::printf("stress covering array: %zu rows for a full product of %lld\n", rows.size(),
                (long long)kFilterTypeCount * kDistortionTypeCount * 2 * 3 * 3 * 3 * 6 * 6);
}

// Every level of every factor is used, and no level of a small factor is
// starved (the greedy choice spreads them).
TEST(CoveringArray, LevelsAreSpreadEvenly) {
    auto levels = stress::factorLevels();
    auto rows = pairwiseCoveringArray(levels);
    for (size_t f = 0; f < levels.size(); ++f) {
        std::vector<int> uses((size_t)levels[f], 0);
        for (const auto& row : rows) ++uses[(size_t)row[f]];
        auto [lo, hi] = std::minmax_element(uses.begin(), uses.end());
        EXPECT_GE(*lo * 3, *hi) << "factor " << f;
    }
}

}  // namespace
