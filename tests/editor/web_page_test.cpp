// Opening the web page on Linux: a stand-in xdg-open on PATH records what
// it was given, so the test sees the argument exactly as passed (no shell
// in between), that the call returns while the opener still runs, and that
// no child is left behind to reap.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "gui/platform/web_page.h"

namespace {

namespace fs = std::filesystem;

bool waitFor(const fs::path& file) {
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StandInOpener : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vornak-opener-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Records its arguments one per line, then waits (at most ten
        // seconds) until the test lets it finish.
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
               << (folder / "args.tmp").string() << "'\n"
               << "mv '" << (folder / "args.tmp").string() << "' '" << (folder / "args").string()
               << "'\n"
               << "i=0; while [ ! -e '" << (folder / "release").string()
               << "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
               << "touch '" << (folder / "finished").string() << "'\n";
        script.close();
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string savedPath;
};

TEST_F(StandInOpener, GetsTheAddressAsItsOneArgumentAndRunsOnItsOwn) {
    const std::string address = "https://vornak.example/a b?x=1&y=$(touch pwned);'q'";
    openWebPage(address.c_str());
    ASSERT_TRUE(waitFor(folder / "args"));
    EXPECT_EQ(contentsOf(folder / "args"), address + "\n");
    // The call came back while the opener is still waiting.
    EXPECT_FALSE(fs::exists(folder / "finished"));
    // The opener is not this process's child: nothing to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    std::ofstream(folder / "release").close();
    EXPECT_TRUE(waitFor(folder / "finished"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(StandInOpener, WithoutAnOpenerNothingHappens) {
    setenv("PATH", (folder / "empty").string().c_str(), 1);
    openWebPage("https://vornak.example/");
    openWebPage(nullptr);
    EXPECT_FALSE(fs::exists(folder / "args"));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// Folders of PATH that are not absolute name places relative to the host's
// current folder: an xdg-open there is never started, whether PATH has
// nothing else or an absolute folder with the real opener follows.
TEST_F(StandInOpener, IgnoresFoldersOfPathThatAreNotAbsolute) {
    const fs::path current = folder / "current";
    fs::create_directories(current / "relative");
    for (const fs::path& trap : {current / "xdg-open", current / "relative" / "xdg-open"}) {
        std::ofstream script(trap);
        script << "#!/bin/sh\n: > '" << (folder / "trap-ran").string() << "'\n";
        script.close();
        fs::permissions(trap, fs::perms::owner_all);
    }
    const fs::path before = fs::current_path();
    fs::current_path(current);
    std::ofstream(folder / "release").close();  // the stand-in finishes at once

    // Only relative folders: nothing to start.
    for (const char* path : {":", "::.:relative", ".", "relative:", "./relative"}) {
        SCOPED_TRACE(path);
        setenv("PATH", path, 1);
        openWebPage("https://vornak.example/relative");
    }
    // The absolute folder after them holds the opener that runs (the
    // system's folders after it give it its tools).
    setenv("PATH", (":.:relative::" + folder.string() + ":/usr/bin:/bin").c_str(), 1);
    openWebPage("https://vornak.example/absolute");
    fs::current_path(before);

    ASSERT_TRUE(waitFor(folder / "args"));
    EXPECT_EQ(contentsOf(folder / "args"), "https://vornak.example/absolute\n");
    EXPECT_TRUE(waitFor(folder / "finished"));
    EXPECT_FALSE(fs::exists(folder / "trap-ran"));
}

}  // namespace

#endif
