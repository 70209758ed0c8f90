// The render tool started again as a child process, with its output going
// to a file, and waited for among others: a batch renders each file in a
// process of its own, so that every file gets a freshly loaded plug-in and
// the same bits as a render of that file alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChildProcess {
    intptr_t handle = 0;  // process id (POSIX) or process handle (Windows)
    // A temporary file without a name (removed when closed, however the
    // tool ends) that takes the child's stdout and stderr.
    intptr_t log = -1;
};

// Starts the tool's own executable with arguments (without the program
// name). False with a reason.
bool startToolChild(const std::vector<std::string>& arguments, ChildProcess& child,
                    std::string& error);

// What an ended child printed; closes (and so removes) its log.
std::string takeChildOutput(ChildProcess& child);

// From here on SIGINT and SIGTERM (POSIX) no longer end the tool at once:
// waitForAnyChild returns kInterrupted instead, so that the children can be
// stopped and waited for first.
void catchStopSignals();
// The stop signal caught, 0 for none.
int caughtStopSignal();
// Sends the caught stop signal to every child in running and waits for
// them to end.
void stopChildren(std::vector<ChildProcess>& running, int signal);

constexpr size_t kInterrupted = (size_t)-1;

// Waits until one of running ends; gives its index in running, its exit
// code, and when it did not exit by itself (a crash), how it ended.
// running holds at least one child.
size_t waitForAnyChild(const std::vector<ChildProcess>& running, int& exitCode, std::string& crash);
