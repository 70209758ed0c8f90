/*
 * Carries out the four preset commands by way of two shared helpers, save and load. Each command
 * supplies its file filters and an encoder or decoder, and saves add an extension and an image
 * size. Both helpers ask the chooser first, so a cancelled dialog ends the command before the
 * effect or any file is touched. The outcome comes back as a PresetFileResult for the caller to
 * act on.
 */
#include "formats/vst2/preset_files.h"

#include <vector>

#include "formats/vst2/mx_audio.h"
#include "formats/vst2/preset_codec.h"
#include "formats/vst2/preset_file_io.h"

// These const arrays can be used from other files only because the header declares them extern;
// without that, namespace-scope constants would be private to this one.
const FileFilter programFileFilters[2] = {{"Vornak single preset (*.fxp)", "*.fxp"},
                                          {"All files(*.*)", "*.*"}};
const FileFilter bankFileFilters[2] = {{"Vornak preset bank (*.fxb)", "*.fxb"},
                                       {"All files(*.*)", "*.*"}};

namespace {

using Encoder = size_t (*)(MxAudio&, std::span<uint8_t>);
using Decoder = bool (*)(MxAudio&, const uint8_t*, size_t);

PresetFileResult save(MxAudio& effect, FileChooser& chooser, std::span<const FileFilter> filters,
                      const char* extension, Encoder encode, size_t imageSize) {
    ChosenFile file = chooser.choose(FileDialogKind::save, filters);
    if (file.outcome == ChosenFile::cancelled) return PresetFileResult::cancelled;
    if (file.outcome != ChosenFile::chosen) return PresetFileResult::failed;
    std::vector<uint8_t> image(imageSize);
    // Encoding waits until the dialog has closed, so the file holds the effect's state at that
    // moment. imageSize is the room offered; only the length the encoder reports is written.
    size_t length = encode(effect, image);
    bool written = writeFileReplacing(withPresetExtension(file.path, extension),
                                      std::span<const uint8_t>(image.data(), length));
    return written ? PresetFileResult::done : PresetFileResult::failed;
}

PresetFileResult load(MxAudio& effect, FileChooser& chooser, std::span<const FileFilter> filters,
                      Decoder decode) {
    ChosenFile file = chooser.choose(FileDialogKind::open, filters);
    if (file.outcome == ChosenFile::cancelled) return PresetFileResult::cancelled;
    if (file.outcome != ChosenFile::chosen) return PresetFileResult::failed;
    std::vector<uint8_t> contents;
    // The whole file is in memory before the decoder sees the effect, so a read that fails changes
    // nothing. That case is failed; rejected means the decoder refused the contents.
    if (!readWholeFile(file.path, kMaxPresetFileSize, contents)) return PresetFileResult::failed;
    return decode(effect, contents.data(), contents.size()) ? PresetFileResult::done
                                                            : PresetFileResult::rejected;
}

}  // namespace

PresetFileResult saveProgramFile(MxAudio& effect, FileChooser& chooser) {
    return save(effect, chooser, programFileFilters, ".fxp", encodeProgram, kProgramFileSize);
}

PresetFileResult saveBankFile(MxAudio& effect, FileChooser& chooser) {
    return save(effect, chooser, bankFileFilters, ".fxb", encodeBank, kBankFileSize);
}

PresetFileResult loadProgramFile(MxAudio& effect, FileChooser& chooser) {
    return load(effect, chooser, programFileFilters, decodeProgram);
}

PresetFileResult loadBankFile(MxAudio& effect, FileChooser& chooser) {
    return load(effect, chooser, bankFileFilters, decodeBank);
}

std::string withPresetExtension(const std::string& path, const char* extension) {
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The search starts after the last separator. For /my.sets/lead it starts at position 9,
    // misses the dot at 3, and .fxp is appended; lead.v2 already has a dot and stays as it is.
    bool nameHasDot = path.find('.', nameStart) != std::string::npos;
    return nameHasDot ? path : path + extension;
}
