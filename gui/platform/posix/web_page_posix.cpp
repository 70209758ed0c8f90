#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "gui/platform/web_page.h"

extern char** environ;

namespace {

// The first executable xdg-open on PATH, found before forking so that the
// children only call what is safe in a child of a threaded process. False
// when there is none (or PATH names only folders too long to be real).
bool findOpener(char (&found)[4096]) {
    static constexpr char kName[] = "/xdg-open";
    const char* path = std::getenv("PATH");
    if (!path || !*path) path = "/usr/local/bin:/usr/bin:/bin";
    for (const char* dir = path;; ++dir) {
        const char* end = std::strchr(dir, ':');
        const size_t length = end ? (size_t)(end - dir) : std::strlen(dir);
        if (length + sizeof kName <= sizeof found) {
            // An empty entry is the current folder.
            if (length == 0)
                std::memcpy(found, ".", 1);
            else
                std::memcpy(found, dir, length);
            std::memcpy(found + (length ? length : 1), kName, sizeof kName);
            if (access(found, X_OK) == 0) return true;
        }
        if (!end) return false;
        dir = end;
    }
}

}  // namespace

// Two forks: the first child starts the opener and leaves at once, so the
// editor waits only for that instant and the opener, however long it runs,
// is adopted by init and never lingers as this process's zombie.
void openWebPage(const char* address) {
    if (!address) return;
    char opener[4096];
    if (!findOpener(opener)) return;
    char* const argv[] = {opener, const_cast<char*>(address), nullptr};

    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(argv[0], argv, environ);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}
