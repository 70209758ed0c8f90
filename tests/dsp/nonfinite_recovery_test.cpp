// The non-finite check of a filter record reads the delay-line ring only
// where samples entered it since the previous check.
#include "dsp/nonfinite_recovery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/filter_design.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The delay-line classes are checked only where samples enter the ring: a
// bad value in any of the slots written since the previous tick is found,
// one in an older slot is not looked at (it was checked when written).
TEST(NonFiniteRecovery, RingIsCheckedWhereSamplesWereWritten) {
    auto state = std::make_unique<FilterState>();
    auto copy = std::make_unique<FilterState>();
    std::memset(state.get(), 0, sizeof(FilterState));
    FilterKernel kernel = designFilter(44100, 33, 0.5f, 0.5f, state.get());  // "Comb 2x"
    std::vector<float> block(1000, 0.25f);
    kernel(block.data(), 1000, state.get());
    const int recent = 46;
    const uint32_t writeIndex = (uint32_t)state->w[20];
    auto withValueAt = [&](float value, uint32_t back) {
        *copy = *state;
        copy->w[40 + ((writeIndex - back) & 32767)] = value;
        return filterMemoryIsOutOfRange(*copy, recent);
    };
    // A huge finite value counts as a NaN does; one just within the limit
    // is memory like any other.
    for (float bad : {kNaN, 1e30f, -0x1p50f}) {
        for (uint32_t back = 0; back <= recent; ++back)
            EXPECT_TRUE(withValueAt(bad, back)) << bad << " " << back;
        EXPECT_FALSE(withValueAt(bad, 500)) << bad;
    }
    EXPECT_FALSE(withValueAt(0x1.fffffep49f, 0));
    EXPECT_FALSE(filterMemoryIsOutOfRange(*state, recent));
}

}  // namespace
