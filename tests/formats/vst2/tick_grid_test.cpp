// The control-tick grid: one tick per millisecond of audio, independent of
// the host's block boundaries, with the fraction carried from tick to tick.
#include <cmath>
#include <cstddef>
#include <limits>

#include "driver_fixture.h"

namespace {

using TickGrid = DriverTest;

std::vector<StageEvent::Kind> kinds(const std::vector<StageEvent>& events) {
    std::vector<StageEvent::Kind> result;
    for (const StageEvent& e : events) result.push_back(e.kind);
    return result;
}

TEST_F(TickGrid, SixteenSampleBlocksAt44100) {
    StereoBuffer in = testSignal(16), out(16);
    const auto T = StageEvent::kTick;
    const auto P = StageEvent::kProcess;

    // Block 1: a tick before its first sample, then all 16 samples.
    fx->processReplacing(in.channels(), out.channels(), 16);
    ASSERT_EQ(kinds(stage->events), (std::vector<StageEvent::Kind>{T, P}));
    EXPECT_EQ(stage->events[1].count, 16);
    EXPECT_EQ(stage->events[1].left, out.left.data());

    // Block 2: no tick.
    stage->events.clear();
    fx->processReplacing(in.channels(), out.channels(), 16);
    ASSERT_EQ(kinds(stage->events), (std::vector<StageEvent::Kind>{P}));
    EXPECT_EQ(stage->events[0].count, 16);

    // Block 3: the tick falls at its sample 12 (44.1 samples after the first).
    stage->events.clear();
    fx->processReplacing(in.channels(), out.channels(), 16);
    ASSERT_EQ(kinds(stage->events), (std::vector<StageEvent::Kind>{P, T, P}));
    EXPECT_EQ(stage->events[0].count, 12);
    EXPECT_EQ(stage->events[2].count, 4);
    EXPECT_EQ(stage->events[2].left, out.left.data() + 12);
}

TEST_F(TickGrid, TicksFall44Or45SamplesApartAt44100) {
    run(44100, 512);
    std::vector<long> ticks = stage->tickPositions();
    const std::vector<long> first = {0, 44, 88, 132, 176, 220, 264, 308, 352, 396, 440, 485, 529};
    ASSERT_GE(ticks.size(), first.size());
    EXPECT_EQ(std::vector<long>(ticks.begin(), ticks.begin() + (std::ptrdiff_t)first.size()),
              first);
    // 44.1 on average: a thousand tick intervals in a second of audio (the
    // single-precision carry lets the thousandth land at 44099).
    EXPECT_EQ(ticks.size(), 1001u);
    EXPECT_GE(ticks.back(), 44099);
    for (size_t i = 1; i < ticks.size(); ++i) {
        long gap = ticks[i] - ticks[i - 1];
        ASSERT_TRUE(gap == 44 || gap == 45) << "tick " << i << " gap " << gap;
    }
}

TEST_F(TickGrid, IndependentOfBlockBoundaries) {
    run(5000, 5000);
    std::vector<long> oneBlock = stage->tickPositions();
    for (int blockSize : {1, 7, 44, 45, 64, 333}) {
        SetUp();
        run(5000, blockSize);
        EXPECT_EQ(stage->tickPositions(), oneBlock) << "blocks of " << blockSize;
    }
}

TEST_F(TickGrid, EveryFortyEightSamplesAt48000) {
    fx->setSampleRate(48000.0f);
    run(4800, 100);
    std::vector<long> ticks = stage->tickPositions();
    ASSERT_EQ(ticks.size(), 101u);  // 0 .. 4800: the last one closes the block
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], (long)(48 * i));
}

TEST_F(TickGrid, ANewRateTakesEffectAtTheNextTick) {
    run(100, 100);  // ticks at 0, 44, 88; the next one is due at 132
    fx->setSampleRate(48000.0f);
    run(200, 200);
    std::vector<long> ticks = stage->tickPositions();
    const std::vector<long> expected = {0, 44, 88, 132, 180, 228, 276};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(fx->engine().driver().leftState.w[kWordSampleRate], 48000.0f);
}

TEST_F(TickGrid, EmptyAndMissingBlocksChangeNothing) {
    run(10, 10);
    stage->events.clear();
    float countdown = fx->engine().driver().tickCountdown;
    StereoBuffer in = testSignal(8), out(8);
    fx->processReplacing(in.channels(), out.channels(), 0);
    fx->processReplacing(in.channels(), out.channels(), -5);
    float* missing[2] = {in.left.data(), nullptr};
    fx->processReplacing(missing, out.channels(), 8);
    fx->processReplacing(in.channels(), nullptr, 8);
    fx->processReplacing(nullptr, out.channels(), 8);
    EXPECT_TRUE(stage->events.empty());
    EXPECT_EQ(fx->engine().driver().tickCountdown, countdown);
}

// Rates that are not usable (the grid would never advance or the design's
// integer rate would be undefined) are replaced by 44100 until the host
// sets a valid one.
TEST_F(TickGrid, UnusableSampleRatesRunAt44100) {
    const float unusable[] = {0.0f,
                              -1.0f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1e30f,
                              999.9f,
                              10000001.0f,
                              std::numeric_limits<float>::denorm_min()};
    const std::vector<long> at44100 = {0, 44, 88, 132, 176, 220, 264, 308, 352, 396, 440};
    for (float rate : unusable) {
        SetUp();
        fx->setSampleRate(rate);
        run(441, 441);
        EXPECT_EQ(stage->tickPositions(), at44100) << "rate " << rate;
        EXPECT_EQ(fx->engine().driver().leftState.w[kWordSampleRate], 44100.0f) << "rate " << rate;
    }
}

TEST_F(TickGrid, TheLimitsOfTheUsableRange) {
    fx->setSampleRate(1000.0f);  // one tick per sample
    run(16, 16);
    EXPECT_EQ(stage->tickPositions().size(), 17u);  // at 0 .. 16
    EXPECT_EQ(fx->engine().driver().leftState.w[kWordSampleRate], 1000.0f);

    SetUp();
    fx->setSampleRate(10000000.0f);  // one tick per 10000 samples
    run(29999, 4096);
    EXPECT_EQ(stage->tickPositions(), (std::vector<long>{0, 10000, 20000}));
}

}  // namespace
