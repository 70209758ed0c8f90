#include "covering_array.h"

#include <algorithm>
#include <numeric>

namespace {

// Factors, levels and rows are numbered with ints (a row's -1 marks a
// factor not chosen yet); the vectors are indexed by those numbers.
template <typename Vector>
decltype(auto) at(Vector& vector, int index) {
    return vector[(size_t)index];
}

// Which level pairs of every two factors the rows so far hold.
class PairTable {
public:
    explicit PairTable(const std::vector<int>& factorLevels) : levels(factorLevels) {
        int n = (int)levels.size();
        covered.resize((size_t)n * (size_t)n);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                cell(a, b).assign((size_t)at(levels, a) * (size_t)at(levels, b), false);
    }

    bool isCovered(int a, int la, int b, int lb) const {
        if (a > b) std::swap(a, b), std::swap(la, lb);
        return cell(a, b)[(size_t)la * (size_t)at(levels, b) + (size_t)lb];
    }

    void coverRow(const CoveringRow& row) {
        int n = (int)row.size();
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                cell(a, b)[(size_t)at(row, a) * (size_t)at(levels, b) + (size_t)at(row, b)] = true;
    }

    // Pairs the level v of factor f would newly cover next to the levels
    // already chosen in row (unchosen ones are -1).
    int gain(const CoveringRow& row, int f, int v) const {
        int count = 0;
        for (int g = 0; g < (int)row.size(); ++g)
            if (g != f && at(row, g) >= 0 && !isCovered(f, v, g, at(row, g))) ++count;
        return count;
    }

private:
    std::vector<bool>& cell(int a, int b) { return covered[(size_t)a * levels.size() + (size_t)b]; }
    const std::vector<bool>& cell(int a, int b) const {
        return covered[(size_t)a * levels.size() + (size_t)b];
    }

    std::vector<int> levels;
    std::vector<std::vector<bool>> covered;
};

// Fills the unchosen factors of row, in the given order, each with the
// level that covers most new pairs; ties go to the level used least so far
// (so the levels spread evenly), then to the lowest level.
void completeRow(CoveringRow& row, const std::vector<int>& order, const std::vector<int>& levels,
                 const PairTable& pairs, std::vector<std::vector<int>>& uses) {
    for (int f : order) {
        if (at(row, f) >= 0) continue;
        int best = 0, bestGain = -1, bestUses = 0;
        for (int v = 0; v < at(levels, f); ++v) {
            int g = pairs.gain(row, f, v);
            if (g > bestGain || (g == bestGain && at(at(uses, f), v) < bestUses)) {
                best = v, bestGain = g, bestUses = at(at(uses, f), v);
            }
        }
        at(row, f) = best;
    }
    for (int f = 0; f < (int)row.size(); ++f) ++at(at(uses, f), at(row, f));
}

}  // namespace

std::vector<CoveringRow> pairwiseCoveringArray(const std::vector<int>& levels) {
    const int n = (int)levels.size();
    std::vector<CoveringRow> rows;
    if (n == 0) return rows;
    if (n == 1) {
        for (int v = 0; v < levels[0]; ++v) rows.push_back({v});
        return rows;
    }

    // Factors from the most levels to the fewest (stable, so equal sizes
    // keep their order).
    std::vector<int> order((size_t)n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return at(levels, a) > at(levels, b); });
    const int first = order[0], second = order[1];

    PairTable pairs(levels);
    std::vector<std::vector<int>> uses((size_t)n);
    for (int f = 0; f < n; ++f) at(uses, f).assign((size_t)at(levels, f), 0);

    auto addRow = [&](CoveringRow row) {
        completeRow(row, order, levels, pairs, uses);
        pairs.coverRow(row);
        rows.push_back(std::move(row));
    };

    for (int a = 0; a < at(levels, first); ++a)
        for (int b = 0; b < at(levels, second); ++b) {
            CoveringRow row((size_t)n, -1);
            at(row, first) = a;
            at(row, second) = b;
            addRow(std::move(row));
        }

    // Whatever the greedy rows missed gets a row of its own.
    for (const UncoveredPair& p : uncoveredPairs(levels, rows)) {
        if (pairs.isCovered(p.factorA, p.levelA, p.factorB, p.levelB)) continue;
        CoveringRow row((size_t)n, -1);
        at(row, p.factorA) = p.levelA;
        at(row, p.factorB) = p.levelB;
        addRow(std::move(row));
    }
    return rows;
}

std::vector<UncoveredPair> uncoveredPairs(const std::vector<int>& levels,
                                          const std::vector<CoveringRow>& rows) {
    PairTable pairs(levels);
    for (const CoveringRow& row : rows) pairs.coverRow(row);
    std::vector<UncoveredPair> missing;
    const int n = (int)levels.size();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int la = 0; la < at(levels, a); ++la)
                for (int lb = 0; lb < at(levels, b); ++lb)
                    if (!pairs.isCovered(a, la, b, lb)) missing.push_back({a, la, b, lb});
    return missing;
}
