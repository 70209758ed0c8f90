/*
 * Gives the editor a fixed-size top-level X11 window and reports when that window should go away.
 * Opening takes a shared X connection, builds and maps the window, then lets the editor open
 * inside it; closing undoes this in reverse. Window events only set a flag, which the owner reads
 * through closeRequested, so nothing is torn down while an event is being handled.
 */
#include "formats/jack/editor_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "editor/mx_editor.h"

EditorWindow::~EditorWindow() {
    close();
}

bool EditorWindow::open(MxEditor& editor, const std::string& title, double scale,
                        std::string& error) {
    // Comes before the connection is acquired, so a refused scale leaves nothing to undo, and
    // before width and height are read for the window below.
    if (!editor.setScaleFactor(scale)) {
        error = "the editor cannot draw at scale " + std::to_string(scale);
        return false;
    }
    display = x11::acquireConnection();
    if (!display) {
        error = "no X display can be opened (is DISPLAY set? --no-gui runs without one)";
        return false;
    }
    x11::ErrorTrap trap;
    const int width = editor.width(), height = editor.height();
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, (unsigned)width,
                                 (unsigned)height, 0, BlackPixel(display, screen),
                                 BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    XClassHint classHint;
    char className[] = "Vornak", instanceName[] = "vornak-jack";
    classHint.res_name = instanceName;
    classHint.res_class = className;
    XSetClassHint(display, window, &classHint);
    // The face has one size: the window manager is asked not to resize it.
    XSizeHints* sizeHints = XAllocSizeHints();
    if (sizeHints) {
        sizeHints->flags = PMinSize | PMaxSize;
        sizeHints->min_width = sizeHints->max_width = width;
        sizeHints->min_height = sizeHints->max_height = height;
        XSetWMNormalHints(display, window, sizeHints);
        XFree(sizeHints);
    }
    protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Asks the window manager to send a message when the user closes the window; without it, the
    // usual result is that the client's connection is cut.
    XSetWMProtocols(display, window, &deleteAtom, 1);
    XSelectInput(display, window, StructureNotifyMask);
    x11::addEventTarget(window, this);
    XMapWindow(display, window);
    // Waits until the server has handled the requests so far, so the window exists there before
    // the editor receives its id.
    XSync(display, False);
    if (!editor.open(reinterpret_cast<void*>(window))) {
        error = "the editor could not open its window";
        close();
        return false;
    }
    // Set only once the editor has opened, so the close on the failure path above does not close
    // the editor.
    shown = &editor;
    return true;
}

// The editor goes first because destroying a window also destroys its children. A null display
// marks the window as closed, so a repeated call, such as the destructor's, does not release the
// connection twice. On a dead connection the X requests are skipped but the release still happens.
void EditorWindow::close() {
    if (shown) shown->close();
    shown = nullptr;
    if (!display) return;
    x11::removeEventTarget(window);
    if (window && x11::connectionIsAlive()) {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    window = 0;
    display = nullptr;
    x11::releaseConnection();
}

int EditorWindow::fileDescriptor() const {
    return display ? x11::connectionFileDescriptor() : -1;
}

void EditorWindow::idle() {
    if (shown) shown->idle();
}

// A lost X connection counts as a request to close, since no window event could arrive to report
// it.
bool EditorWindow::closeRequested() const {
    return deleteRequested || (display && !x11::connectionIsAlive());
}

void EditorWindow::handleEvent(const XEvent& event) {
    // Format 32 means the data is held as longs, so l[0] is checked only then.
    if (event.type == ClientMessage && event.xclient.message_type == protocolsAtom &&
        event.xclient.format == 32 && (Atom)event.xclient.data.l[0] == deleteAtom)
        deleteRequested = true;
    else if (event.type == DestroyNotify && event.xdestroywindow.window == window)
        deleteRequested = true;
}
