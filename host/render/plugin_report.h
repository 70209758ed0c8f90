// The render command's descriptions of a loaded plug-in (--info,
// --list-params, --list-programs), as plain text.
#pragma once

#include <cstdint>
#include <string>

#include "host/render/plugin_session.h"

// A unique ID as its four characters ("VRNK"), with unprintable bytes as '.'.
std::string fourCharacters(int32_t id);

std::string infoReport(PluginSession& session);
std::string parameterReport(PluginSession& session);
std::string programReport(PluginSession& session);
