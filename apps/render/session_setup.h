// Bringing a freshly loaded plug-in into the state a command line asks
// for: sample rate and block size, the program, then the parameters.
#pragma once

#include <string>

#include "apps/render/command_line.h"
#include "apps/render/plugin_session.h"

// Starts the session at sampleRate with the command line's block size,
// selects its program and sets its parameters. False with a reason for an
// unknown program or parameter. A value outside 0..1 is set as given, with
// a warning printed.
bool setUpSession(PluginSession& session, const CommandLine& line, float sampleRate,
                  std::string& error);
// The same without --program (the demo selects each program itself).
bool applyParameterSettings(PluginSession& session, const CommandLine& line, std::string& error);
