// Bringing a freshly loaded plug-in into the state a command line asks
// for: sample rate and block size, the program (--program, or --preset and
// its --program), then the parameters (--set, see parameter_setting.h).
#pragma once

#include <string>

#include "apps/render/command_line.h"
#include "apps/render/plugin_session.h"

// Starts the session at sampleRate with the command line's block size,
// then configures it. False with a reason for an unknown program or
// parameter, a value no reading names or a bad preset file. A number
// outside 0..1 is set as given, with a warning printed.
bool setUpSession(PluginSession& session, const CommandLine& line, float sampleRate,
                  std::string& error);
// The program, the preset and the parameters without starting the session:
// a plug-in that is not processing takes them at once, so that what it
// reports afterwards shows them (a report's session starts after this).
bool configureSession(PluginSession& session, const CommandLine& line, std::string& error);
// The parameters alone (the demo selects each program itself).
bool applyParameterSettings(PluginSession& session, const CommandLine& line, std::string& error);
