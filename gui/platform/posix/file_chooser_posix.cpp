// Linux file dialogs: zenity or kdialog, whichever is installed (kdialog
// first on a KDE desktop). The program is started directly with an
// argument list, never through a shell, and its standard output is the
// chosen path; a non-zero exit status means the user cancelled.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/platform/file_chooser.h"
#include "gui/platform/posix/program_path.h"

extern char** environ;

namespace {

// No path comes near this; more output is not a path.
constexpr size_t kMaxOutput = 65536;

// The executable named name in an absolute folder of PATH, or empty.
std::string findProgram(const char* name) {
    return findProgramOnPath(name, std::getenv("PATH"));
}

bool onKdeDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strstr(desktop, "KDE") != nullptr;
}

struct ProgramRun {
    bool started = false;
    bool succeeded = false;  // exit status 0
    std::string output;
};

// Runs program with arguments (argument 0 included), its standard input
// and error on /dev/null, and collects its standard output.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    run.started = true;

    char chunk[4096];
    for (;;) {
        ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (run.output.size() < kMaxOutput)
            run.output.append(chunk, std::min((size_t)got, kMaxOutput - run.output.size()));
    }
    close(pipeEnds[0]);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == child) {
        run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        // A host that ignores SIGCHLD has the child reaped for it; the dialog
        // programs print a path only when one was chosen.
        run.succeeded = !run.output.empty();
    }
    return run;
}

// The Windows pattern for every file, "*.*", means files with a dot to the
// Linux dialogs; "*" is what it means on Windows.
std::string linuxPattern(const char* pattern) {
    return std::strcmp(pattern, "*.*") == 0 ? "*" : pattern;
}

std::vector<std::string> zenityArguments(FileDialogKind kind, std::span<const FileFilter> filters) {
    std::vector<std::string> arguments = {"zenity", "--file-selection"};
    if (kind == FileDialogKind::save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    for (const FileFilter& filter : filters)
        arguments.push_back(std::string("--file-filter=") + filter.description + " | " +
                            linuxPattern(filter.pattern));
    return arguments;
}

std::vector<std::string> kdialogArguments(FileDialogKind kind,
                                          std::span<const FileFilter> filters) {
    // kdialog asks before overwriting and opens only existing files by itself.
    std::string filterList;
    for (const FileFilter& filter : filters) {
        if (!filterList.empty()) filterList += "\n";
        filterList += linuxPattern(filter.pattern) + "|" + filter.description;
    }
    return {"kdialog", kind == FileDialogKind::save ? "--getsavefilename" : "--getopenfilename",
            ".", filterList};
}

class DialogProgramChooser : public FileChooser {
public:
    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) override {
        std::string zenity = findProgram("zenity");
        std::string kdialog = findProgram("kdialog");
        bool useKdialog = !kdialog.empty() && (zenity.empty() || onKdeDesktop());
        if (!useKdialog && zenity.empty()) return {ChosenFile::unavailable, {}};

        ProgramRun run = useKdialog ? runProgram(kdialog, kdialogArguments(kind, filters))
                                    : runProgram(zenity, zenityArguments(kind, filters));
        if (!run.started) return {ChosenFile::unavailable, {}};
        // One path on one line.
        std::string path = run.output.substr(0, run.output.find('\n'));
        if (!run.succeeded || path.empty()) return {ChosenFile::cancelled, {}};
        return {ChosenFile::chosen, path};
    }
};

}  // namespace

std::unique_ptr<FileChooser> makeSystemFileChooser() {
    return std::make_unique<DialogProgramChooser>();
}
