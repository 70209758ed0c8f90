/*
 * Runs the requested reports in a child process and turns the way the child ends into the tool's
 * exit code. On POSIX the fork calls describePlugin with the command line already parsed; on
 * Windows the tool's executable is started again with the same arguments, and
 * becomeInspectionChild must run in it before a plug-in is loaded. The parent waits, reports a
 * crash with a message and kExitBadInput, and otherwise passes the child's own code on.
 */
#include "apps/render/plugin_inspection.h"

#include <cstdio>
#include <cstring>

#include "apps/render/display_check.h"
#include "apps/render/plugin_report.h"
#include "apps/render/plugin_session.h"
#include "apps/render/render_status.h"
#include "apps/render/session_setup.h"

#ifdef _WIN32
#include <windows.h>

#include "apps/render/file_paths.h"
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

// Both failures return before start, so stop is reached only by a session that was started.
int describePlugin(const CommandLine& line, const std::string& pluginPath) {
    PluginSession session;
    std::string error;
    if (!session.load(pluginPath, error)) {
        printError(error);
        return kExitBadInput;
    }
    // Configured before it starts, so that every format reports the values
    // set (a processing plug-in may take them with its next block only).
    if (!configureSession(session, line, error)) {
        printError(error);
        return kExitBadInput;
    }
    session.start((float)line.sampleRate.value_or(44100), line.blockSize);
    // Each report printed as it is made; a blank line between them.
    bool first = true;
    auto print = [&](const std::string& report) {
        if (!first) std::fputs("\n", stdout);
        std::fputs(report.c_str(), stdout);
        first = false;
    };
    if (line.info) print(infoReport(session, displayAvailable()));
    if (line.listParams) print(parameterReport(session));
    if (line.listPrograms) print(programReport(session));
    // Out before the plug-in is shut down and unloaded, which may crash too.
    std::fflush(stdout);
    session.stop();
    return kExitOk;
}

#ifdef _WIN32

namespace {

// Exception codes an unhandled crash ends the child with (NTSTATUS values
// have the top two bits set).
bool isExceptionCode(DWORD code) {
    // A masked test, so that exceptions without a name below count too: 0xC0000005 leaves
    // 0xC0000000 and matches, an exit code such as 2 leaves 0.
    return (code & 0xC0000000u) == 0xC0000000u;
}

const char* exceptionName(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
            return "access violation";
        case EXCEPTION_STACK_OVERFLOW:
            return "stack overflow";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
            return "illegal instruction";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
            return "integer division by zero";
        case EXCEPTION_PRIV_INSTRUCTION:
            return "privileged instruction";
        default:
            return nullptr;
    }
}

// Makes the exception's code the exit code the parent reads. TerminateProcess runs no exit
// handlers or static destructors, which could crash again in a damaged process.
LONG WINAPI endWithExceptionCode(EXCEPTION_POINTERS* pointers) {
    TerminateProcess(GetCurrentProcess(), (UINT)pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// An inheritable copy of a standard handle, or null when there is none or copying fails. The
// caller owns the copy and must close it.
HANDLE inheritable(DWORD which) {
    HANDLE original = GetStdHandle(which), copy = nullptr;
    if (original == nullptr || original == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

void becomeInspectionChild() {
    // No error box and no debugger: the crash ends the child at once.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endWithExceptionCode);
}

int inspectPlugin(const CommandLine&, const std::string&,
                  const std::vector<std::string>& arguments) {
    wchar_t self[32768];
    DWORD length = GetModuleFileNameW(nullptr, self, (DWORD)(sizeof self / sizeof self[0]));
    // GetModuleFileNameW returns the full buffer size when the path was cut, so a length equal to
    // the capacity is a failure like 0.
    if (length == 0 || length >= sizeof self / sizeof self[0]) {
        printError("cannot find the tool's own file to inspect the plug-in in a child process");
        return kExitBadInput;
    }
    std::wstring program(self, length);
    std::wstring commandLine = quotedArgument(program) + L" " + widened(kInspectionChildOption);
    for (const std::string& argument : arguments)
        commandLine += L" " + quotedArgument(widened(argument));

    // Text still buffered here must go out before the child writes to the same streams, or it
    // would appear after the reports.
    std::fflush(stdout);
    std::fflush(stderr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the modifiable buffer. Without TRUE
    // for inheritance the child could not use the three handles.
    BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &process);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (handle) CloseHandle(handle);
    if (!started) {
        printError("cannot start a child process to inspect the plug-in in (error " +
                   std::to_string(GetLastError()) + ")");
        return kExitBadInput;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as 1 so that a failed query does not read as success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (isExceptionCode(code)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", (unsigned long)code);
        const char* name = exceptionName(code);
        printError(std::string("the plug-in crashed while being inspected (exception ") + hex +
                   (name ? std::string(": ") + name : std::string()) + ")");
        return kExitBadInput;
    }
    return (int)code;
}

#else

// Nothing to prepare: waitpid tells the parent which signal ended the child.
void becomeInspectionChild() {}

int inspectPlugin(const CommandLine& line, const std::string& pluginPath,
                  const std::vector<std::string>&) {
    // fork copies unwritten stdio buffers, so text left in them could be printed by both
    // processes.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0) {
        printError(std::string("cannot fork to inspect the plug-in: ") + std::strerror(errno));
        return kExitBadInput;
    }
    if (child == 0) {
        // The flushes below are needed because _exit does not write out stdio buffers, and stop
        // may have printed after describePlugin's own flush.
        int code = describePlugin(line, pluginPath);
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: they belong to the parent (and the plug-in's
        // static destructors may be what crashes).
        _exit(code);
    }
    int status = 0;
    // A signal handled by the parent can interrupt the wait; EINTR just means wait again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) {
            printError(std::string("lost the inspecting child process: ") + std::strerror(errno));
            return kExitBadInput;
        }
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        const char* name = strsignal(signal);
        printError("the plug-in crashed while being inspected (signal " + std::to_string(signal) +
                   (name ? std::string(", ") + name : std::string()) + ")");
        return kExitBadInput;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kExitBadInput;
}

#endif
