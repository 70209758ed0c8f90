// --preset: a program of a preset file set on the loaded plug-in. The host
// library hands a plug-in no preset file, so the tool sets the program's
// values as parameters: as they are in the VST 2.4 build (what a VST 2.4
// host does with a program that holds values), and for Vornak in the other
// formats turned into each format's values, so that the program sounds the
// same in every format. The program's name is not set.
#pragma once

#include <optional>
#include <string>

#include "apps/render/parameter_faces.h"
#include "apps/render/plugin_session.h"

// path: an .fxp or .fxb file; program: for a bank, the program's number or
// name (exact, or else ignoring case; default 0); a single program takes
// none. False with a reason for an unreadable or wrong file, a file of
// another plug-in, or a program the bank does not hold.
bool applyPresetFile(PluginSession& session, const ParameterFace& face, const std::string& path,
                     const std::optional<std::string>& program, std::string& error);
