// Exit codes and messages of the render command.
#pragma once

#include <string>

enum ExitCode { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

// "vornak-render: error: ..." and "vornak-render: warning: ..." on stderr.
void printError(const std::string& message);
void printWarning(const std::string& message);
void printNote(const std::string& message);
