/*
 * Starts a program, waits for it with no time limit and returns its exit code and what it printed.
 * Output passes through two numbered files, so the parent need not drain pipes while it waits and
 * a chatty child cannot block on a full one. The Windows and POSIX branches each start and await
 * the child, then share the reading back. When no child process can be created, exitCode keeps its
 * initial -1 and err says why.
 */
#include "tests/render/tool_runner.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "apps/render/file_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A file that cannot be opened gives empty text, the same as a child that printed nothing.
std::string readWhole(const std::string& path) {
    std::string text;
    FILE* file = openFileUtf8(path, "rb");
    if (!file) return text;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// Numbers the output files so that runs sharing a scratch directory within one process do not
// overwrite each other's; atomic for calls from several threads.
std::atomic<int> runCounter{0};

#ifdef _WIN32

HANDLE inheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    return CreateFileW(widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &attributes,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

}  // namespace

ToolResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& scratchDirectory, const std::string& workingDirectory) {
    int run = runCounter++;
    std::string outPath = scratchDirectory + "/run" + std::to_string(run) + ".out";
    std::string errPath = scratchDirectory + "/run" + std::to_string(run) + ".err";
    ToolResult result;
#ifdef _WIN32
    // Wide throughout, so that arguments outside the code page arrive whole.
    std::wstring commandLine = quotedArgument(widened(program));
    for (const std::string& argument : arguments) {
        commandLine += L' ';
        commandLine += quotedArgument(widened(argument));
    }
    HANDLE out = inheritableFile(outPath), err = inheritableFile(errPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring directory = widened(workingDirectory);
    // CreateProcessW may write into the command line, hence the mutable buffer; TRUE lets the
    // child inherit the two file handles.
    BOOL started = CreateProcessW(widened(program).c_str(), commandLine.data(), nullptr, nullptr,
                                  TRUE, 0, nullptr, directory.empty() ? nullptr : directory.c_str(),
                                  &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        result.err = "CreateProcess failed for " + program;
        return result;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    result.exitCode = (int)code;
#else
    pid_t child = fork();
    if (child == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit rather than exit: the forked copy must not run the test's exit handlers or flush
        // its stdio buffers a second time.
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        // Comes after the files are opened, so relative output paths still resolve against the
        // parent's directory; a relative program path resolves against the new one.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (child < 0) {
        result.err = "fork failed";
        return result;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return result;
    // Death by a signal is reported the way a shell does it: SIGSEGV, 11, gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    result.out = readWhole(outPath);
    result.err = readWhole(errPath);
    return result;
}
