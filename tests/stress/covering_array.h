// A pairwise covering array: rows of factor levels in which every pair of
// levels of every two factors appears in at least one row. It stands in for
// the full cross product of the stress settings (which would be millions of
// runs) while still putting every filter type next to every sample rate,
// every block size next to every distortion type, and so on.
#pragma once

#include <vector>

using CoveringRow = std::vector<int>;

// levels[f] is the number of levels of factor f (each at least 1). The
// result is deterministic: the same levels always give the same rows.
// Built greedily: one row for each pair of levels of the two largest
// factors (a lower bound on any covering array's size), the other factors
// chosen level by level to cover the most pairs not yet covered, and then
// rows for whatever pairs remain.
std::vector<CoveringRow> pairwiseCoveringArray(const std::vector<int>& levels);

// Pairs of factor levels that no row holds (empty for a covering array).
struct UncoveredPair {
    int factorA, levelA, factorB, levelB;
};
std::vector<UncoveredPair> uncoveredPairs(const std::vector<int>& levels,
                                          const std::vector<CoveringRow>& rows);
