// Asking the user for a file to save or open: the seam between the preset
// file commands and the platform's dialogs. The commands run on the
// user-interface thread and block it while a dialog is shown.
#pragma once

#include <memory>
#include <span>
#include <string>

// One entry of a dialog's file-type list: the text shown and its pattern.
struct FileFilter {
    const char* description;
    const char* pattern;
};

enum class FileDialogKind { save, open };

struct ChosenFile {
    enum Outcome {
        chosen,       // path holds the user's choice
        cancelled,    // the user closed the dialog without choosing
        unavailable,  // no dialog could be shown (none installed, could not start)
    };
    Outcome outcome = cancelled;
    std::string path;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Shows the dialog with the filters in order, the first preselected
    // unless the platform remembers the user's last pick. A save dialog asks
    // before overwriting; an open dialog accepts only existing files.
    virtual ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) = 0;
};

// The platform's dialogs: the common open and save dialogs on Windows,
// zenity or kdialog on Linux when one is installed.
std::unique_ptr<FileChooser> makeSystemFileChooser();
