// The 100 factory programs as CLAP presets. The preset-discovery factory
// has one provider whose one location is the plug-in itself (kind
// "plugin", a null location) and lists there each factory program with its
// name and its number as load key ("0" to "99"); the preset-load extension
// (ClapEffect::loadPreset) selects the program a load key names, as a
// VST 2.4 host's program selection does.
//
// Discovery needs no plug-in instance: it lists the factory bank, the
// programs every new instance starts with.
#pragma once

#include <cstddef>

namespace clapface {

// The preset-discovery factory for either of its ids, or null for another.
const void* presetDiscoveryFactory(const char* factoryId);

// The load key of program 0..99, written into key (room for 4 bytes).
void programLoadKey(int program, char (&key)[4]);
// The program 0..99 a load key names (exactly as programLoadKey writes it),
// or -1 when it names none.
int programOfLoadKey(const char* key);

}  // namespace clapface
