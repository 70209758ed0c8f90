// An LV2 plug-in as a PluginInstance, through lilv (Linux): the bundle is
// loaded into a world of its own, the plug-in is instantiated with the
// features a plain host offers (urid:map and urid:unmap), and each block's
// MIDI messages go into the control port's atom sequence, each at its frame.
//
// Which plug-in: the only one in the bundle, or the one named after the
// bundle path: "path/to/x.lv2#<plug-in URI>".
//
// Parameters are the control input ports in index order; programs are the
// plug-in's presets in the order of their URIs, selected by restoring the
// preset (port values, and the plug-in's state where the preset has one).
// A parameter set or a preset selected before start reaches the plug-in
// with the first block, as a VST 2.4 host's setParameter before the first
// processReplacing does.
#pragma once

#include <memory>
#include <string>

#include "host/plugin_instance.h"

// Null, with error saying why, when path names no LV2 bundle with a
// plug-in the host can stream stereo or mono float audio through.
std::unique_ptr<PluginInstance> openLv2Instance(const std::string& path, std::string& error);

// Whether the path names an LV2 bundle folder (ends in ".lv2", or ".lv2/",
// with or without a "#<plug-in URI>").
bool isLv2BundlePath(const std::string& path);
