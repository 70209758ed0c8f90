#include "gui/platform/posix/dialog_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/platform/posix/program_path.h"

extern char** environ;

namespace {

// No path comes near this; more output is not a path.
constexpr size_t kMaxOutput = 65536;

bool onKdeDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strstr(desktop, "KDE") != nullptr;
}

// The Windows pattern for every file, "*.*", means files with a dot to the
// Linux dialogs; "*" is what it means on Windows.
std::string linuxPattern(const char* pattern) {
    return std::strcmp(pattern, "*.*") == 0 ? "*" : pattern;
}

std::vector<std::string> zenityArguments(const FileDialogRequest& request) {
    std::vector<std::string> arguments = {"zenity", "--file-selection"};
    if (!request.title.empty()) arguments.push_back("--title=" + request.title);
    if (request.kind == FileDialogKind::save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    // A name ending in '/' makes zenity start in that folder.
    if (!request.folder.empty()) arguments.push_back("--filename=" + request.folder + "/");
    for (const FileFilter& filter : request.filters)
        arguments.push_back(std::string("--file-filter=") + filter.description + " | " +
                            linuxPattern(filter.pattern));
    return arguments;
}

std::vector<std::string> kdialogArguments(const FileDialogRequest& request) {
    // kdialog asks before overwriting and opens only existing files by itself.
    std::string filterList;
    for (const FileFilter& filter : request.filters) {
        if (!filterList.empty()) filterList += "\n";
        filterList += linuxPattern(filter.pattern) + "|" + filter.description;
    }
    std::vector<std::string> arguments = {"kdialog"};
    if (!request.title.empty()) {
        arguments.push_back("--title");
        arguments.push_back(request.title);
    }
    arguments.push_back(request.kind == FileDialogKind::save ? "--getsavefilename"
                                                             : "--getopenfilename");
    arguments.push_back(request.folder.empty() ? "." : request.folder + "/");
    arguments.push_back(filterList);
    return arguments;
}

class ChildProcessDialog : public FileDialog {
public:
    ChildProcessDialog(pid_t childId, int outputEnd) : child(childId), output(outputEnd) {}

    ~ChildProcessDialog() override {
        if (!reaped && !reapedElsewhere) {
            // The program is ours alone: end it now, with anything it started
            // (its process group); its windows go with its connection to the
            // display.
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (output >= 0) close(output);
    }

    std::optional<ChosenFile> poll() override {
        if (answer) return answer;
        drain();
        int status = 0;
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) {
            reaped = true;
            // Everything it wrote is in the pipe now.
            drain();
            finish(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else if (waited < 0 && errno == ECHILD) {
            // A host that ignores SIGCHLD has the child reaped for it: its
            // end shows as the end of its output, and the programs print a
            // path only when one was chosen.
            reapedElsewhere = true;
            if (ended) finish(!text.empty());
        }
        return answer;
    }

private:
    // Reads what is in the pipe without waiting.
    void drain() {
        if (output < 0) return;
        char chunk[4096];
        for (;;) {
            const ssize_t got = read(output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) ended = true;
            if (got <= 0) break;
            if (text.size() < kMaxOutput)
                text.append(chunk, std::min((size_t)got, kMaxOutput - text.size()));
        }
    }

    void finish(bool succeeded) {
        // One path on one line.
        const std::string path = text.substr(0, text.find('\n'));
        if (!succeeded || path.empty())
            answer = ChosenFile{ChosenFile::cancelled, {}};
        else
            answer = ChosenFile{ChosenFile::chosen, path};
    }

    pid_t child;
    int output;
    bool ended = false;            // the pipe reported its end
    bool reaped = false;           // the child is gone: nothing to kill
    bool reapedElsewhere = false;  // the host reaped it: its id may name another process
    std::string text;
    std::optional<ChosenFile> answer;
};

// Starts program with arguments (argument 0 included), its standard input
// and error on /dev/null, its output into a pipe; no other descriptor of
// the host reaches it. Null when it cannot be started.
std::unique_ptr<FileDialog> start(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // The child starts with default signal handling and nothing blocked,
    // whatever the host set up, in a process group of its own that ending
    // the dialog ends whole.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return nullptr;
    }
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<ChildProcessDialog>(child, pipeEnds[0]);
}

}  // namespace

std::unique_ptr<FileDialog> openDialogProgram(const FileDialogRequest& request) {
    const char* searchPath = std::getenv("PATH");
    const std::string zenity = findProgramOnPath("zenity", searchPath);
    const std::string kdialog = findProgramOnPath("kdialog", searchPath);
    const bool useKdialog = !kdialog.empty() && (zenity.empty() || onKdeDesktop());
    if (useKdialog) return start(kdialog, kdialogArguments(request));
    if (zenity.empty()) return nullptr;
    return start(zenity, zenityArguments(request));
}
