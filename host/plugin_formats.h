// Opens a plug-in of any format the host library loads, chosen by its path:
// a VST3 bundle (a folder or file ending in .vst3), a CLAP (.clap), an LV2
// bundle (a folder ending in .lv2), otherwise a VST 2.4 binary.
#pragma once

#include <memory>
#include <string>

#include "host/plugin_instance.h"

// Null, with error saying why, when the file cannot be loaded as a plug-in
// of its format or is one the host cannot stream through. hostName is what
// the host calls itself to the plug-in where its format asks.
std::unique_ptr<PluginInstance> openPluginInstance(const std::string& path, std::string& error,
                                                   const std::string& hostName = "Vornak host");
