/*
 * Redraws one stderr line in place by starting each drawing with a carriage return. After
 * finish(), which the destructor also calls, updates draw nothing.
 */
#include "host/render/progress_bar.h"

#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

bool stderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

ProgressBar::ProgressBar(std::string barLabel, int64_t totalWork, bool enabled)
    : label(std::move(barLabel)),
      total(totalWork),
      shown(enabled && totalWork > 0 && stderrIsTerminal()) {}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(int64_t done) {
    if (!shown) return;
    int permille = (int)(done >= total ? 1000 : done * 1000 / total);
    // Redraws once per half percent: 12 and 14 permille share step 2, 15 starts step 3. The sign
    // test lets the first drawing through, since -1 / 5 is 0, the same step as 0 permille.
    if (permille / 5 == lastPermille / 5 && lastPermille >= 0) return;
    lastPermille = permille;
    constexpr int kWidth = 40;
    int filled = permille * kWidth / 1000;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = 0;
    std::fprintf(stderr, "\r[%s] %3d%%  %s", bar, permille / 10, label.c_str());
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (!shown) return;
    std::fprintf(stderr, "\r%*s\r", 48 + (int)label.size(), "");
    std::fflush(stderr);
    shown = false;
}
