// The --info report of a VST 2.4 plug-in: what its record and dispatcher
// answer, as plain text.
#pragma once

#include <cstdint>
#include <string>

#include "host/plugin_host.h"

// A unique ID as its four characters ("VRNK"), with unprintable bytes as '.'.
std::string fourCharacters(int32_t id);

// askEditor: whether the editor's size may be asked for. Some plug-ins
// build their editor to answer, which crashes without a display; where
// there is none the report says the editor was not inspected.
std::string vst2InfoReport(PluginHost& host, const std::string& path, bool askEditor);
