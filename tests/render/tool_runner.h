// Runs a program (the render tool, or wine with it) as a child process
// and collects its exit code and output.
#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    std::string out, err;
};

// program: a path; arguments without the program name. workingDirectory:
// empty keeps the test's own. The child's stdout and stderr go to files in
// scratchDirectory, read back afterwards.
ToolResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& scratchDirectory,
                      const std::string& workingDirectory = {});
