// The render command's descriptions of a loaded plug-in (--info,
// --list-params, --list-programs), as plain text.
#pragma once

#include <string>

#include "apps/render/plugin_session.h"

// The plug-in's own report of its format's facts (PluginInstance::describe).
// askEditor: whether the editor's size may be asked for. Some plug-ins
// build their editor to answer, which crashes without a display; where
// there is none the report says the editor was not inspected.
std::string infoReport(PluginSession& session, bool askEditor);
std::string parameterReport(PluginSession& session);
std::string programReport(PluginSession& session);
