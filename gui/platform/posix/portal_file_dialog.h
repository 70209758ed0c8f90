// A file dialog shown by the desktop's file chooser portal
// (org.freedesktop.portal.FileChooser on the session bus), which GNOME, KDE
// and sandboxed hosts offer. The request goes out on a private connection
// of its own; the answer comes as the Response signal of the request
// object. Nothing waits: polling reads what the bus has sent.
#pragma once

#include <memory>

#include "gui/platform/file_dialog.h"

// The request sent, or null when there is no session bus to send it on.
// A bus without a portal (or one that does not answer the request within
// some seconds) makes the dialog answer unavailable, so that the next
// dialog can be tried. Destroying the dialog before it answered closes the
// portal's request and the connection.
std::unique_ptr<FileDialog> openPortalDialog(const FileDialogRequest& request);
