/*
 * Runs further copies of the tool's own executable and collects their results, in one half for
 * Windows and one for POSIX. startToolChild opens a self-deleting temporary file and starts the
 * copy with stdout and stderr on it; waitForAnyChild blocks until a child in the caller's list
 * ends; takeChildOutput then reads the file back and closes it. The caller owns the list and has
 * to remove an ended child before the next wait, because its handle or process id is used up. On
 * POSIX a flag set by the signal handler breaks the wait, and stopChildren ends the children that
 * remain.
 */
#include "apps/render/child_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "apps/render/file_paths.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;
#endif

#ifdef _WIN32

bool startToolChild(const std::vector<std::string>& arguments, ChildProcess& child,
                    std::string& error) {
    wchar_t self[32768];
    DWORD length = GetModuleFileNameW(nullptr, self, (DWORD)(sizeof self / sizeof self[0]));
    // A path too long for the buffer is cut off and reported as the full buffer size, so 32768
    // counts as failure just as 0 does.
    if (length == 0 || length >= sizeof self / sizeof self[0]) {
        error = "cannot find the tool's own file to start it again";
        return false;
    }
    std::wstring program(self, length);
    std::wstring commandLine = quotedArgument(program);
    for (const std::string& argument : arguments)
        commandLine += L" " + quotedArgument(widened(argument));

    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vrn", 0, name) == 0) {
        error = "cannot name a temporary file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // GetTempFileNameW has already created the file to reserve its name, so CREATE_ALWAYS opens
    // over it, and a failure here has to delete it by name. Once open, it goes away when the last
    // handle to it is closed.
    HANDLE log = CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        error = "cannot create a temporary file (error " + std::to_string(GetLastError()) + ")";
        DeleteFileW(name);
        return false;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = log;
    startup.hStdError = log;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &process);
    // Read before CloseHandle, which could replace the error code.
    DWORD code = GetLastError();
    if (!started) {
        CloseHandle(log);
        error = "cannot start a child process (error " + std::to_string(code) + ")";
        return false;
    }
    CloseHandle(process.hThread);
    child.handle = (intptr_t)process.hProcess;
    child.log = (intptr_t)log;
    return true;
}

std::string takeChildOutput(ChildProcess& child) {
    std::string text;
    HANDLE log = (HANDLE)child.log;
    if (child.log == -1) return text;
    LARGE_INTEGER start{};
    // The child wrote through an inherited copy of this handle, which shares its file position, so
    // reading has to go back to the start first.
    if (SetFilePointerEx(log, start, nullptr, FILE_BEGIN)) {
        char buffer[4096];
        DWORD got = 0;
        // Bounded: a child's messages are a few lines.
        while (text.size() < (1u << 20) && ReadFile(log, buffer, sizeof buffer, &got, nullptr) &&
               got > 0)
            text.append(buffer, got);
    }
    CloseHandle(log);
    child.log = -1;
    return text;
}

// Ctrl-C reaches every process of the console, the children too, and each
// cleans up after itself.
void catchStopSignals() {}
int caughtStopSignal() {
    return 0;
}
void stopChildren(std::vector<ChildProcess>&, int) {}

// With several children ended at once the lowest index wins. The wait takes at most 64 handles,
// which is also the value of kMaxJobs, so running must not grow past that. The process handle is
// closed here, while its entry stays in running.
size_t waitForAnyChild(const std::vector<ChildProcess>& running, int& exitCode,
                       std::string& crash) {
    std::vector<HANDLE> handles;
    for (const ChildProcess& child : running) handles.push_back((HANDLE)child.handle);
    DWORD which = WaitForMultipleObjects((DWORD)handles.size(), handles.data(), FALSE, INFINITE);
    size_t index = which - WAIT_OBJECT_0 < handles.size() ? which - WAIT_OBJECT_0 : 0;
    DWORD code = 1;
    GetExitCodeProcess(handles[index], &code);
    CloseHandle(handles[index]);
    crash.clear();
    // An unhandled exception ends a process with its NTSTATUS code, whose
    // top two bits are set.
    if ((code & 0xC0000000u) == 0xC0000000u) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", (unsigned long)code);
        crash = std::string("crashed (exception ") + hex + ")";
        exitCode = 1;
    } else {
        exitCode = (int)code;
    }
    return index;
}

#else

bool startToolChild(const std::vector<std::string>& arguments, ChildProcess& child,
                    std::string& error) {
    char self[4096];
    // readlink adds no terminating zero, hence the one byte kept free for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        error = std::string("cannot find the tool's own file to start it again: ") +
                std::strerror(errno);
        return false;
    }
    self[length] = '\0';
    std::vector<std::string> all{self};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so all must stay unchanged until posix_spawn has
    // returned.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Named only until it is open: close-on-exec, so that other children
    // do not hold it.
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/vornak-render-XXXXXX";
    int log = mkostemp(name.data(), O_CLOEXEC);
    if (log < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    unlink(name.c_str());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so descriptors 1 and 2 stay open in the child. Both
    // share one file position, so stdout and stderr follow each other instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    pid_t process = 0;
    int failed = posix_spawn(&process, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, so strerror takes failed.
    if (failed != 0) {
        close(log);
        error = std::string("cannot start a child process: ") + std::strerror(failed);
        return false;
    }
    child.handle = (intptr_t)process;
    child.log = log;
    return true;
}

std::string takeChildOutput(ChildProcess& child) {
    std::string text;
    if (child.log < 0) return text;
    int log = (int)child.log;
    if (lseek(log, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got = 0;
        // Bounded: a child's messages are a few lines.
        while (text.size() < (1u << 20) && (got = read(log, buffer, sizeof buffer)) > 0)
            text.append(buffer, (size_t)got);
    }
    close(log);
    child.log = -1;
    return text;
}

namespace {

// The handler can interrupt code at any point, so it does no more than store into this type, which
// the language permits.
volatile sig_atomic_t stopSignal = 0;

void noteStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: waitpid returns with EINTR
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // A signal ignored when the tool started (a background job) stays so.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int caughtStopSignal() {
    return (int)stopSignal;
}

// All children get the signal before the first wait, so they shut down side by side. running may
// hold only children not yet waited for, since the system can give a reaped process id to another
// process. The output is taken just to close each log; its text is dropped.
void stopChildren(std::vector<ChildProcess>& running, int signal) {
    for (const ChildProcess& child : running) kill((pid_t)child.handle, signal);
    for (ChildProcess& child : running) {
        int status = 0;
        while (waitpid((pid_t)child.handle, &status, 0) < 0 && errno == EINTR) {
        }
        takeChildOutput(child);
    }
    running.clear();
}

size_t waitForAnyChild(const std::vector<ChildProcess>& running, int& exitCode,
                       std::string& crash) {
    for (;;) {
        // Tested on every pass, so a signal that breaks waitpid with EINTR leads back here and out
        // with kInterrupted; exitCode and crash are then not set.
        if (stopSignal != 0) return kInterrupted;
        int status = 0;
        // Takes any child of the tool; one that is not in running matches nothing in the loop
        // below, and the wait goes on.
        pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for: should not happen while running
            // holds one; end it as failed rather than wait forever.
            exitCode = 1;
            crash = std::string("lost the child process: ") + std::strerror(errno);
            return 0;
        }
        for (size_t i = 0; i < running.size(); ++i) {
            if ((pid_t)running[i].handle != ended) continue;
            crash.clear();
            if (WIFSIGNALED(status)) {
                int signal = WTERMSIG(status);
                const char* name = strsignal(signal);
                crash = "crashed (signal " + std::to_string(signal) +
                        (name ? std::string(", ") + name : std::string()) + ")";
                exitCode = 1;
            } else {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
            }
            return i;
        }
    }
}

#endif
