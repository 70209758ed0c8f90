// The editor's four preset-file commands: save or load the current program
// (fxp) or the whole bank (fxb) through a file dialog. They run on the
// user-interface thread; the editor's buttons call them.
#pragma once

#include <string>

#include "editor/effect_controller.h"
#include "gui/platform/file_chooser.h"

class MxAudio;

PresetFileResult saveProgramFile(MxAudio& effect, FileChooser& chooser);
PresetFileResult saveBankFile(MxAudio& effect, FileChooser& chooser);
PresetFileResult loadProgramFile(MxAudio& effect, FileChooser& chooser);
PresetFileResult loadBankFile(MxAudio& effect, FileChooser& chooser);

// The dialogs' file-type lists.
extern const FileFilter programFileFilters[2];
extern const FileFilter bankFileFilters[2];

// The path a save writes to: path with extension (".fxp", ".fxb") appended
// when the file name has no '.' (a dot in a folder name does not count;
// '/' and '\' both separate folders), or when path is empty.
std::string withPresetExtension(const std::string& path, const char* extension);
