// A progress bar on stderr for long renders, drawn only when stderr is a
// terminal (so logs and pipes get no control characters).
#pragma once

#include <cstdint>
#include <string>

class ProgressBar {
public:
    // Shown when enabled and stderr is a terminal.
    ProgressBar(std::string label, int64_t total, bool enabled);
    ~ProgressBar();

    void update(int64_t done);
    // Clears the bar's line.
    void finish();

private:
    std::string label;
    int64_t total;
    bool shown;
    int lastPermille = -1;
};

bool stderrIsTerminal();
