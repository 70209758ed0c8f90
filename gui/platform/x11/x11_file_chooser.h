// The toolkit's own file chooser: a top-level X11 window drawn by the
// toolkit, for machines with no other dialog. It lists the folders and the
// files of the chosen filter in a folder, goes to the parent folder or
// home, and takes a typed file name for saving. Keyboard: Up and Down move
// the selection, Enter opens the selected folder or chooses the file,
// Backspace goes to the parent folder (or edits the typed name when
// saving), Escape cancels. Its events come through the process's shared
// connection; polling it reads them without waiting.
#pragma once

#include <memory>

#include "gui/platform/file_dialog.h"

// The chooser's window, or null when there is no X display.
std::unique_ptr<FileDialog> openToolkitFileDialog(const FileDialogRequest& request);
