// A --set NAME=VALUE turned into a parameter of the loaded plug-in and the
// value to set it to, the same way in every format.
//
// NAME: the parameter's number (as --list-params shows it), or its name in
// this format ignoring case, blanks, '-' and '_'; for Vornak also any name
// it has in another format (the VST 2.4 name, the long name, the LV2 port
// symbol). VALUE: a number, set as the format's own 0..1 value; or for
// Vornak a text as its editor reads the value ("LP Moog", "1000 Hz",
// "50 %", "on"), turned into the value through the engine's readings and
// then into this format's value, so that it sounds the same in every
// format.
#pragma once

#include <string>

#include "apps/render/command_line.h"
#include "apps/render/parameter_faces.h"
#include "apps/render/plugin_session.h"

struct ResolvedSetting {
    int index = 0;
    float value = 0;
    bool number = false;  // VALUE was a number (not a text)
};

// False with a reason when no parameter or several have the name, or the
// value names no value of the parameter.
bool resolveSetting(PluginSession& session, const ParameterFace& face,
                    const ParameterAssignment& setting, ResolvedSetting& resolved,
                    std::string& error);
