/*
 * Runs the preset commands as two shared sequences, one for saving and one for loading, which
 * differ between program and bank only in the filters, codec function, extension or size, and bank
 * flag handed to them. A save goes from dialog to encoder to file; a load goes from dialog to file
 * contents to check to decoder. Both leave early with cancelled or failed, so a dialog without a
 * chosen path touches neither the engine nor a file.
 */
#include "editor/preset_file_commands.h"

#include <vector>

#include "common/whole_file.h"
#include "editor/preset_file_check.h"
#include "engine/engine.h"
#include "engine/preset_codec.h"

// Shared by the open and save dialogs; the extension a save appends is passed separately, so a
// changed pattern here needs the same change there.
const FileFilter programFileFilters[2] = {{"Vornak single preset (*.fxp)", "*.fxp"},
                                          {"All files(*.*)", "*.*"}};
const FileFilter bankFileFilters[2] = {{"Vornak preset bank (*.fxb)", "*.fxb"},
                                       {"All files(*.*)", "*.*"}};

namespace {

using Encoder = size_t (*)(const Engine&, std::span<uint8_t>);
using Decoder = bool (*)(Engine&, const uint8_t*, size_t);

// imageSize must be the full size for the given encoder, since the buffer is allocated once and
// not grown.
PresetFileResult save(const Engine& engine, FileChooser& chooser,
                      std::span<const FileFilter> filters, const char* extension, Encoder encode,
                      size_t imageSize) {
    ChosenFile file = chooser.choose(FileDialogKind::save, filters);
    if (file.outcome == ChosenFile::cancelled) return PresetFileResult::cancelled;
    if (file.outcome != ChosenFile::chosen) return PresetFileResult::failed;
    std::vector<uint8_t> image(imageSize);
    size_t length = encode(engine, image);
    // Only the length the encoder reports is written, not the whole buffer.
    bool written = writeFileReplacing(withPresetExtension(file.path, extension),
                                      std::span<const uint8_t>(image.data(), length));
    return written ? PresetFileResult::done : PresetFileResult::failed;
}

// bank and decode must agree: the flag decides which kind the check lets through to the decoder.
PresetFileResult load(Engine& engine, FileChooser& chooser, std::span<const FileFilter> filters,
                      Decoder decode, bool bank) {
    ChosenFile file = chooser.choose(FileDialogKind::open, filters);
    if (file.outcome == ChosenFile::cancelled) return PresetFileResult::cancelled;
    if (file.outcome != ChosenFile::chosen) return PresetFileResult::failed;
    std::vector<uint8_t> contents;
    // An unreadable file is failed, while one that was read but has the wrong content is rejected.
    if (!readWholeFile(file.path, kMaxPresetFileSize, contents)) return PresetFileResult::failed;
    // A file is applied whole or not at all.
    if (checkPresetFile(contents.data(), contents.size(), bank) != PresetFileProblem::none)
        return PresetFileResult::rejected;
    return decode(engine, contents.data(), contents.size()) ? PresetFileResult::done
                                                            : PresetFileResult::rejected;
}

}  // namespace

PresetFileResult runPresetFileCommand(Engine& engine, PresetFileCommand command,
                                      FileChooser& chooser) {
    switch (command) {
        case PresetFileCommand::saveProgram:
            return saveProgramFile(engine, chooser);
        case PresetFileCommand::saveBank:
            return saveBankFile(engine, chooser);
        case PresetFileCommand::loadProgram:
            return loadProgramFile(engine, chooser);
        case PresetFileCommand::loadBank:
            return loadBankFile(engine, chooser);
    }
    // Reached only by a command value outside the four cases.
    return PresetFileResult::failed;
}

PresetFileResult saveProgramFile(const Engine& engine, FileChooser& chooser) {
    return save(engine, chooser, programFileFilters, ".fxp", encodeProgram, kProgramFileSize);
}

PresetFileResult saveBankFile(const Engine& engine, FileChooser& chooser) {
    return save(engine, chooser, bankFileFilters, ".fxb", encodeBank, kBankFileSize);
}

PresetFileResult loadProgramFile(Engine& engine, FileChooser& chooser) {
    return load(engine, chooser, programFileFilters, decodeProgram, false);
}

PresetFileResult loadBankFile(Engine& engine, FileChooser& chooser) {
    return load(engine, chooser, bankFileFilters, decodeBank, true);
}

std::string withPresetExtension(const std::string& path, const char* extension) {
    size_t nameStart = path.find_last_of("/\\");
    // With no separator the name starts at 0. For "C:\my.sets\lead" the last separator is at 10,
    // so the search starts at 11, finds no dot and the extension is added; "lead.v2" is returned
    // unchanged.
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    bool nameHasDot = path.find('.', nameStart) != std::string::npos;
    return nameHasDot ? path : path + extension;
}
