// The editor in a top-level X11 window of the program's own. The toolkit
// makes its window as a child of a parent window id, as a plug-in host
// provides one; here the program is the host: it makes a fixed-size window
// of the editor's size on the toolkit's shared X connection (so that one
// event pump serves both), opens the editor in it and hears when the window
// manager asks the window to close (WM_DELETE_WINDOW).
//
// Main thread only.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "gui/platform/x11/x11_connection.h"

class MxEditor;

class EditorWindow : private X11EventTarget {
public:
    EditorWindow() = default;
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // False, with error saying why, when no display can be opened or the
    // editor cannot open in the window. scale: the editor's (1, 1.5 or 2).
    bool open(MxEditor& editor, const std::string& title, double scale, std::string& error);
    void close();

    // The shared connection's descriptor, to wait on; -1 when closed.
    int fileDescriptor() const;
    // Pumps events and redraws (MxEditor::idle).
    void idle();
    // The window manager asked to close the window, or the X server went away.
    bool closeRequested() const;

private:
    void handleEvent(const XEvent& event) override;

    MxEditor* shown = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Atom protocolsAtom = 0;
    Atom deleteAtom = 0;
    bool deleteRequested = false;
};
