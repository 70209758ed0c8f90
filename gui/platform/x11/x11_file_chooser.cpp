#include "gui/platform/x11/x11_file_chooser.h"

std::unique_ptr<FileDialog> openToolkitFileDialog(const FileDialogRequest&) {
    return nullptr;
}
