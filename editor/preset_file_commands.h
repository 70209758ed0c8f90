// The editor's four preset-file commands: save or load the current program
// (fxp) or the whole bank (fxb) through a file dialog. They run on the
// user-interface thread; the editor's buttons call them.
#pragma once

#include <string>

#include "editor/effect_controller.h"
#include "gui/platform/file_chooser.h"

class Engine;

// No preset file comes near this; anything larger is not read.
constexpr size_t kMaxPresetFileSize = 1 << 20;

// A load that answers done has changed names and values through the engine
// (its listener heard of each parameter); the caller then tells its host
// that the programs changed. Each format's EffectController runs its
// editor's commands through this.
PresetFileResult runPresetFileCommand(Engine& engine, PresetFileCommand command,
                                      FileChooser& chooser);

PresetFileResult saveProgramFile(const Engine& engine, FileChooser& chooser);
PresetFileResult saveBankFile(const Engine& engine, FileChooser& chooser);
PresetFileResult loadProgramFile(Engine& engine, FileChooser& chooser);
PresetFileResult loadBankFile(Engine& engine, FileChooser& chooser);

// The dialogs' file-type lists.
extern const FileFilter programFileFilters[2];
extern const FileFilter bankFileFilters[2];

// The path a save writes to: path with extension (".fxp", ".fxb") appended
// when the file name has no '.' (a dot in a folder name does not count;
// '/' and '\' both separate folders), or when path is empty.
std::string withPresetExtension(const std::string& path, const char* extension);
