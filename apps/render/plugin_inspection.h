// The reports about a plug-in (--info, --list-params, --list-programs),
// run in a child process: a plug-in that crashes while it is inspected
// ends the child, and the tool says so instead of crashing itself. On
// Linux the child is a fork; on Windows the tool runs itself again with
// the hidden kInspectionChildOption.
#pragma once

#include <string>
#include <vector>

#include "apps/render/command_line.h"

// arguments: the tool's own, as given (for the Windows child).
int inspectPlugin(const CommandLine& line, const std::string& pluginPath,
                  const std::vector<std::string>& arguments);

// The reports themselves, in this process: what the child does.
int describePlugin(const CommandLine& line, const std::string& pluginPath);

// Windows: prepares this process to be the child, whose crash ends it with
// the exception's code for the parent to read.
void becomeInspectionChild();
