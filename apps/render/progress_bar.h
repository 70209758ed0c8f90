// A progress bar on stderr for long runs, drawn only when stderr is a
// terminal (so logs and pipes get no control characters). It appears once
// a second has passed, so quick runs show nothing, is redrawn a few times
// a second however often it is told of progress, and is cleared at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where a bar is drawn and how it tells time; the default is stderr and
// the steady clock, tests give their own.
struct ProgressTerminal {
    bool isTerminal = false;
    std::function<double()> seconds;                // any monotonic origin
    std::function<void(const std::string&)> write;  // text as it is to appear
};

ProgressTerminal stderrTerminal();

class ProgressBar {
public:
    static constexpr double kFirstDrawAfter = 1.0;
    static constexpr double kRedrawEvery = 0.25;

    // Drawn on stderr when enabled and stderr is a terminal.
    ProgressBar(std::string label, int64_t total, bool enabled);
    ProgressBar(std::string label, int64_t total, bool enabled, ProgressTerminal terminal);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int64_t done);
    // Clears the bar's line, when one was drawn.
    void finish();

private:
    void draw(int64_t done, double elapsed);

    std::string label;
    int64_t total;
    bool active;
    ProgressTerminal terminal;
    double startTime = 0;
    double lastDraw = -1;
    size_t drawnWidth = 0;
};

bool stderrIsTerminal();
