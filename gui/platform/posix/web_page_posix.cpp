#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "gui/platform/posix/program_path.h"
#include "gui/platform/web_page.h"

extern char** environ;

// Two forks: the first child starts the opener and leaves at once, so the
// editor waits only for that instant and the opener, however long it runs,
// is adopted by init and never lingers as this process's zombie. The opener
// is found before forking, so that the children only call what is safe in a
// child of a threaded process.
void openWebPage(const char* address) {
    if (!address) return;
    const char* searchPath = std::getenv("PATH");
    if (!searchPath || !*searchPath) searchPath = "/usr/local/bin:/usr/bin:/bin";
    std::string opener = findProgramOnPath("xdg-open", searchPath);
    if (opener.empty()) return;
    char* const argv[] = {opener.data(), const_cast<char*>(address), nullptr};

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
