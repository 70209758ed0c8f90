// A file dialog shown by a dialog program, zenity or kdialog, whichever is
// installed (kdialog first on a KDE desktop). The program runs as a child
// process started with an argument list, never through a shell, and its
// standard output is the chosen path; a non-zero exit status means the user
// cancelled. Polling never waits for it.
#pragma once

#include <memory>

#include "gui/platform/file_dialog.h"

// The running dialog, or null when no dialog program is installed or it
// could not be started. Destroying it while it runs ends the program (the
// child is killed and reaped).
std::unique_ptr<FileDialog> openDialogProgram(const FileDialogRequest& request);
