// The binary's one plug-in: its descriptor and the factory that creates its
// instances, and the entry's init, deinit and factories (that one and the
// preset-discovery factory of clap_preset_discovery.h), which the exported
// clap_entry (clap_entry.cpp) hands to the host.
#pragma once

#include "formats/clap/interface/clap_core.h"

namespace clapface {

const clap::PluginDescriptor& vornakDescriptor();

// init may be called again without a deinit between (each call is paired
// with one deinit); the factories answer only between the first init and
// the last deinit.
bool entryInit(const char* pluginPath);
void entryDeinit();
const void* entryGetFactory(const char* factoryId);

}  // namespace clapface
