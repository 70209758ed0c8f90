/*
 * Draws one line of progress on a terminal and overwrites it in place. update is cheap to call
 * often: it reads the clock and passes on to draw only when enough time has gone by. draw
 * remembers how wide its line was, so that the next one and finish can blank it. Clock and output
 * come in through ProgressTerminal, and an inactive bar calls neither.
 */
#include "apps/render/progress_bar.h"

#include <chrono>
#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kBarWidth = 30;

std::string minutesAndSeconds(double seconds) {
    // Rounds to the nearest second before splitting: 89.6 becomes 90 and reads "1:30". Minutes run
    // on past 59.
    long long whole = (long long)(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

bool stderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

ProgressTerminal stderrTerminal() {
    ProgressTerminal terminal;
    terminal.isTerminal = stderrIsTerminal();
    terminal.seconds = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    terminal.write = [](const std::string& text) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    };
    return terminal;
}

ProgressBar::ProgressBar(std::string barLabel, int64_t totalWork, bool enabled)
    : ProgressBar(std::move(barLabel), totalWork, enabled, stderrTerminal()) {}

ProgressBar::ProgressBar(std::string barLabel, int64_t totalWork, bool enabled,
                         ProgressTerminal where)
    : label(std::move(barLabel)),
      total(totalWork),
      active(enabled && totalWork > 0 && where.isTerminal),
      terminal(std::move(where)) {
    if (active) startTime = terminal.seconds();
}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(int64_t done) {
    if (!active) return;
    double elapsed = terminal.seconds() - startTime;
    if (elapsed < kFirstDrawAfter) return;
    // lastDraw is negative until the first draw, which therefore waits for kFirstDrawAfter alone.
    if (lastDraw >= 0 && elapsed - lastDraw < kRedrawEvery) return;
    lastDraw = elapsed;
    draw(done, elapsed);
}

void ProgressBar::draw(int64_t done, double elapsed) {
    if (done < 0) done = 0;
    if (done > total) done = total;
    // An active bar has a total above zero, so this never divides by zero. For 1 of 3, permille is
    // 333, which fills 9 of 30 places and reads 33%.
    int permille = (int)(done * 1000 / total);
    int filled = permille * kBarWidth / 1000;
    std::string bar(kBarWidth, '.');
    for (int i = 0; i < filled; ++i) bar[(size_t)i] = '#';
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", permille / 10);
    // Built by appending: gcc 12 warns wrongly (-Wrestrict) about
    // literal + std::string here.
    std::string line = "\r[";
    line.append(bar).append("] ").append(percent).append("  ").append(label);
    if (done > 0)
        line.append("  ")
            .append(minutesAndSeconds(elapsed * (double)(total - done) / (double)done))
            .append(" left");
    // The carriage return at the front takes up no column.
    size_t width = line.size() - 1;
    // Spaces cover what a longer line before left behind.
    if (width < drawnWidth) line.append(drawnWidth - width, ' ');
    drawnWidth = width;
    terminal.write(line);
}

void ProgressBar::finish() {
    if (!active) return;
    // Cleared first, so the destructor does nothing after an explicit finish.
    active = false;
    if (drawnWidth == 0) return;
    std::string blank = "\r";
    blank.append(drawnWidth, ' ').append("\r");
    terminal.write(blank);
}
