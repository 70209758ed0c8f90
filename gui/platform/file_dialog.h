// File dialogs that answer later: the dialog runs by itself (another
// program, a window of ours, the desktop's portal) while the caller's thread
// goes on, and the caller asks now and then whether it has answered. This
// is how the editor shows its dialogs where blocking the host's thread would
// freeze the host (Linux); the Windows common dialogs keep the host's
// messages flowing and are shown through FileChooser instead.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/platform/file_chooser.h"

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::open;
    std::string title;                // what the dialog is for: "Save program"
    std::vector<FileFilter> filters;  // in order, the first preselected
    std::string folder;               // where the dialog starts; empty: the dialog's choice
};

// One dialog on the screen. Destroying it before it answered cancels it:
// the dialog goes away and leaves no process, window or request behind.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Never waits: empty while the dialog is open, then its answer (once;
    // later calls repeat it).
    virtual std::optional<ChosenFile> poll() = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows a dialog; null when none can be shown at all.
    virtual std::unique_ptr<FileDialog> open(const FileDialogRequest& request) = 0;
};

// The platform's dialogs that answer later, or null where the platform's
// dialogs are shown through makeSystemFileChooser (Windows). On Linux: the
// desktop's file chooser portal, then zenity, kdialog, and last a chooser
// window of the toolkit's own.
std::unique_ptr<FileDialogs> makeSystemFileDialogs();
