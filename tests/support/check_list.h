// The checks of a test program that is its own driver (the window tests):
// each is printed as "ok: what" or "FAILED: what" at once, so that a
// driving script's log keeps the order, and counted for the exit code.
#pragma once

#include <cstdio>
#include <string>

class CheckList {
public:
    void operator()(bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
        std::fflush(stdout);
        failures += !ok;
    }
    // 0 when every check held, otherwise 1.
    int exitCode() const { return failures == 0 ? 0 : 1; }

private:
    int failures = 0;
};
