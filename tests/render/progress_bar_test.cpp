// The progress bar's drawing rules on a fake terminal with a clock the
// test moves: nothing for quick runs or non-terminals, a few redraws a
// second however often it is told of progress, a clean line at the end.
#include "apps/render/progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeTerminal {
    double now = 100;
    std::vector<std::string> writes;

    ProgressTerminal terminal(bool isTerminal) {
        ProgressTerminal t;
        t.isTerminal = isTerminal;
        t.seconds = [this] { return now; };
        t.write = [this](const std::string& text) { writes.push_back(text); };
        return t;
    }
};

// A run of total units told of progress every step seconds of the fake
// clock, one unit at a time, lasting seconds.
std::vector<std::string> run(bool isTerminal, bool enabled, double seconds, double step) {
    FakeTerminal fake;
    const int64_t total = (int64_t)(seconds / step);
    {
        ProgressBar bar("out.wav", total, enabled, fake.terminal(isTerminal));
        for (int64_t done = 1; done <= total; ++done) {
            fake.now += step;
            bar.update(done);
        }
        bar.finish();
    }
    return fake.writes;
}

TEST(ProgressBar, DrawsOnlyOnATerminalForRunsPastASecond) {
    struct Case {
        const char* name;
        bool isTerminal, enabled;
        double seconds;
        bool drawn;
    };
    const Case cases[] = {
        {"long run on a terminal", true, true, 5, true},
        {"long run into a pipe", false, true, 5, false},
        {"long run, bar not wanted", true, false, 5, false},
        {"run under a second", true, true, 0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> writes = run(c.isTerminal, c.enabled, c.seconds, 0.001);
        EXPECT_EQ(!writes.empty(), c.drawn);
    }
}

TEST(ProgressBar, RedrawsAFewTimesASecondAndClearsItsLine) {
    // 5 s told of progress every millisecond: drawn from 1 s on, every
    // quarter second, then cleared.
    std::vector<std::string> writes = run(true, true, 5, 0.001);
    ASSERT_GE(writes.size(), 2u);
    size_t draws = writes.size() - 1;
    EXPECT_GE(draws, 15u);
    EXPECT_LE(draws, 17u);
    for (size_t i = 0; i < draws; ++i) {
        SCOPED_TRACE(writes[i]);
        EXPECT_EQ(writes[i][0], '\r');
        EXPECT_NE(writes[i].find("%  out.wav"), std::string::npos);
        EXPECT_NE(writes[i].find(" left"), std::string::npos);
    }
    EXPECT_NE(writes[0].find("]  20%"), std::string::npos) << writes[0];
    EXPECT_NE(writes[draws - 1].find("#####"), std::string::npos);
    // The last write blanks the whole line and returns to its start.
    const std::string& clear = writes.back();
    EXPECT_EQ(clear.front(), '\r');
    EXPECT_EQ(clear.back(), '\r');
    EXPECT_EQ(clear.find_first_not_of(" \r"), std::string::npos);
    EXPECT_GE(clear.size(), writes[draws - 1].size());
}

TEST(ProgressBar, FinishingTwiceOrBeforeAnyDrawWritesNothingMore) {
    FakeTerminal fake;
    {
        ProgressBar bar("x", 100, true, fake.terminal(true));
        bar.update(50);  // before a second has passed
        bar.finish();
        bar.finish();
    }
    EXPECT_TRUE(fake.writes.empty());
}

}  // namespace
