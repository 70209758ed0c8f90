// Windows file dialogs: the common save and open dialogs. One dialog
// record serves every dialog of every instance (all on the user-interface
// thread), so the file type the user picked last is preselected next time.
#include <windows.h>
// commdlg.h after windows.h
#include <commdlg.h>

#include <cstring>
#include <string>

#include "gui/platform/file_chooser.h"
#include "gui/platform/file_dialog.h"

namespace {

constexpr DWORD kPathBufferSize = 260;  // MAX_PATH, the terminator included

// The shared dialog record and what it points to. Every field not set here
// stays zero: no owner window, no title (the system's caption), no default
// extension.
OPENFILENAMEA dialogRecord;
char dialogPath[kPathBufferSize];
std::string dialogFilters;

class CommonDialogChooser : public FileChooser {
public:
    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) override {
        // Pairs of description and pattern, each zero-terminated, the list
        // ended by one more zero.
        dialogFilters.clear();
        for (const FileFilter& filter : filters) {
            dialogFilters += filter.description;
            dialogFilters += '\0';
            dialogFilters += filter.pattern;
            dialogFilters += '\0';
        }
        dialogFilters += '\0';

        std::memset(dialogPath, 0, sizeof dialogPath);
        dialogRecord.lStructSize = sizeof dialogRecord;
        dialogRecord.lpstrFilter = dialogFilters.c_str();
        dialogRecord.lpstrFile = dialogPath;
        dialogRecord.nMaxFile = kPathBufferSize;
        // Saving asks before replacing a file; opening accepts existing files only.
        dialogRecord.Flags = kind == FileDialogKind::save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;

        BOOL chosen = kind == FileDialogKind::save ? GetSaveFileNameA(&dialogRecord)
                                                   : GetOpenFileNameA(&dialogRecord);
        if (chosen) {
            dialogPath[kPathBufferSize - 1] = 0;
            return {ChosenFile::chosen, dialogPath};
        }
        // A zero error code is the user's cancel; anything else means the
        // dialog could not be shown.
        return {CommDlgExtendedError() == 0 ? ChosenFile::cancelled : ChosenFile::unavailable, {}};
    }
};

}  // namespace

std::unique_ptr<FileChooser> makeSystemFileChooser() {
    return std::make_unique<CommonDialogChooser>();
}

// The common dialogs keep the host's messages flowing while they are open:
// the editor shows them through makeSystemFileChooser.
std::unique_ptr<FileDialogs> makeSystemFileDialogs() {
    return nullptr;
}
