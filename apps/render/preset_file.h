// Preset files in the VST preset-file layout, as the editor saves them and
// other hosts read them: one program (.fxp, "FxCk") or a bank of programs
// (.fxb, "FxBk"), each program a name and its parameter values (the floats
// of the VST 2.4 face). Files that hold an opaque chunk ("FPCh", "FBCh")
// are refused: only the plug-in that wrote one can read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PresetProgram {
    std::string name;
    std::vector<float> values;
};

struct PresetFile {
    bool bank = false;
    uint32_t pluginId = 0;  // the four characters of the unique ID, big-endian
    std::vector<PresetProgram> programs;
};

// Reads and checks a whole file (at most a few MB). False with a reason
// for a file that cannot be read or is no such preset file.
bool readPresetFile(const std::string& path, PresetFile& file, std::string& error);
// The same for an image in memory; what names it in messages: where.
bool parsePresetFile(const std::vector<uint8_t>& bytes, const std::string& where, PresetFile& file,
                     std::string& error);

// The four characters of an ID, printable ones as they are.
std::string pluginIdText(uint32_t id);
