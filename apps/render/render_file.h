// vornak-render IN OUT: one audio file through the plug-in into another.
#pragma once

#include "apps/render/command_line.h"

// pluginPath: the plug-in to load (the command line's or the default).
int renderFile(const CommandLine& line, const std::string& pluginPath);
