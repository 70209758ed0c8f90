// The editor's four file buttons: the dialog each shows, the command run
// with the file the user chose, and what the editor says when a file is
// refused or cannot be written. Where the platform's dialogs answer later
// (Linux), a dialog stays open while the host goes on calling idle, and the
// idle call that finds it answered runs the command; nothing ever waits for
// the user on the host's thread.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "editor/mx_editor.h"
#include "editor/preset_file_check.h"
#include "editor/preset_file_commands.h"
#include "gui/frame.h"
#include "gui/platform/file_chooser.h"
#include "gui/platform/file_dialog.h"

namespace {

bool isBankCommand(PresetFileCommand command) {
    return command == PresetFileCommand::saveBank || command == PresetFileCommand::loadBank;
}

bool isSaveCommand(PresetFileCommand command) {
    return command == PresetFileCommand::saveProgram || command == PresetFileCommand::saveBank;
}

const char* titleOf(PresetFileCommand command) {
    switch (command) {
        case PresetFileCommand::saveProgram:
            return "Save program";
        case PresetFileCommand::saveBank:
            return "Save bank";
        case PresetFileCommand::loadProgram:
            return "Load program";
        case PresetFileCommand::loadBank:
            return "Load bank";
    }
    return "";
}

// The folder the dialogs start in: the one of the file chosen last in any
// editor of the process (user-interface thread only), at first the home
// folder.
std::string& lastFolder() {
    static std::string folder = [] {
        const char* home = std::getenv("HOME");
        return std::string(home && home[0] == '/' ? home : "");
    }();
    return folder;
}

void rememberFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return;
    lastFolder() = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The file's name as a message shows it: without its folder, long names cut.
std::string shownName(const std::string& path) {
    constexpr size_t kMaxShown = 26;
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > kMaxShown) name = name.substr(0, kMaxShown - 3) + "...";
    return name;
}

// Why a load refused the file at path, in the words of the message.
std::string refusalOf(const std::string& path, bool bank) {
    std::vector<uint8_t> contents;
    PresetFileProblem problem = PresetFileProblem::notPreset;
    if (readWholeFile(path, kMaxPresetFileSize, contents))
        problem = checkPresetFile(contents.data(), contents.size(), bank);
    switch (problem) {
        case PresetFileProblem::bankNotProgram:
            return "is a bank, not a program";
        case PresetFileProblem::programNotBank:
            return "is a program, not a bank";
        case PresetFileProblem::truncated:
            return "is cut short: not loaded";
        case PresetFileProblem::none:
        case PresetFileProblem::notPreset:
            break;
    }
    return "is not a Vornak preset file";
}

// Answers the file the user already chose, so that the effect's command
// runs at once.
class AnsweredChooser : public FileChooser {
public:
    explicit AnsweredChooser(const ChosenFile& file) : answer(file) {}
    ChosenFile choose(FileDialogKind, std::span<const FileFilter>) override { return answer; }

private:
    ChosenFile answer;
};

// Passes the dialog on and keeps its answer for the message.
class RememberingChooser : public FileChooser {
public:
    explicit RememberingChooser(FileChooser& shown) : dialog(shown) {}
    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) override {
        answer = dialog.choose(kind, filters);
        return answer;
    }
    ChosenFile answer;

private:
    FileChooser& dialog;
};

}  // namespace

FileChooser& MxEditor::fileChooser() {
    if (chooserOverride) return *chooserOverride;
    if (!systemChooser) systemChooser = makeSystemFileChooser();
    return *systemChooser;
}

FileDialogs* MxEditor::fileDialogs() {
    if (dialogsOverride) return dialogsOverride;
    if (!systemDialogsMade) {
        systemDialogs = makeSystemFileDialogs();
        systemDialogsMade = true;
    }
    return systemDialogs.get();
}

bool MxEditor::runFileCommand(PresetFileCommand command) {
    // One dialog at a time: a press while one is open is ignored.
    if (openDialog) return false;
    FileDialogs* dialogs = chooserOverride ? nullptr : fileDialogs();
    if (!dialogs) {
        RememberingChooser chooser(fileChooser());
        const PresetFileResult result = effect.runPresetFileCommand(command, chooser);
        finishFileCommand(command, chooser.answer, result);
        return result != PresetFileResult::cancelled;
    }
    FileDialogRequest request;
    request.kind = isSaveCommand(command) ? FileDialogKind::save : FileDialogKind::open;
    request.title = titleOf(command);
    const auto& filters = isBankCommand(command) ? bankFileFilters : programFileFilters;
    request.filters.assign(std::begin(filters), std::end(filters));
    request.folder = lastFolder();
    openDialog = dialogs->open(request);
    if (!openDialog) {
        finishFileCommand(command, ChosenFile{ChosenFile::unavailable, {}},
                          PresetFileResult::failed);
        return true;
    }
    dialogCommand = command;
    return true;
}

void MxEditor::pollFileDialog() {
    if (!openDialog) return;
    // The host destroyed its window under the editor: the dialog goes too.
    if (frame && frame->getPlatformWindow() && frame->getPlatformWindow()->isGone()) {
        openDialog.reset();
        return;
    }
    const std::optional<ChosenFile> answer = openDialog->poll();
    if (!answer) return;
    openDialog.reset();
    if (answer->outcome == ChosenFile::cancelled) return;
    const PresetFileCommand command = dialogCommand;
    PresetFileResult result = PresetFileResult::failed;
    if (answer->outcome == ChosenFile::chosen) {
        AnsweredChooser chooser(*answer);
        result = effect.runPresetFileCommand(command, chooser);
    }
    finishFileCommand(command, *answer, result);
    if (!isSaveCommand(command) && result == PresetFileResult::done) {
        // The loaded names at once, and the host hears of the change.
        refreshProgramNames();
        effect.programsChanged();
    }
}

void MxEditor::finishFileCommand(PresetFileCommand command, const ChosenFile& file,
                                 PresetFileResult result) {
    if (file.outcome == ChosenFile::chosen) rememberFolderOf(file.path);
    if (result == PresetFileResult::cancelled || result == PresetFileResult::done) return;
    if (file.outcome != ChosenFile::chosen) {
        showMessage("No file dialog could be shown");
        return;
    }
    const std::string name = shownName(file.path);
    if (result == PresetFileResult::rejected)
        showMessage(name + "\n" + refusalOf(file.path, isBankCommand(command)));
    else if (isSaveCommand(command))
        showMessage("Could not write\n" + name);
    else
        showMessage("Could not read\n" + name);
}

void MxEditor::showMessage(std::string text) {
    messageText = std::move(text);
    messageEnd = std::chrono::steady_clock::now() + messageDuration;
    if (scope) scope->setMessage(messageText);
}

std::string MxEditor::currentMessage() {
    if (!messageText.empty() && std::chrono::steady_clock::now() >= messageEnd) messageText.clear();
    return messageText;
}

bool MxEditor::saveProgramFile() {
    return runFileCommand(PresetFileCommand::saveProgram);
}

bool MxEditor::saveBankFile() {
    return runFileCommand(PresetFileCommand::saveBank);
}

bool MxEditor::loadProgramFile() {
    return runFileCommand(PresetFileCommand::loadProgram);
}

bool MxEditor::loadBankFile() {
    return runFileCommand(PresetFileCommand::loadBank);
}
