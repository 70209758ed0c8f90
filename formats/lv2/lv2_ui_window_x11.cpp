/*
 * Asks the X server for the parent's children and returns the last, on a borrowed connection.
 */
#include <X11/Xlib.h>

#include <cstdint>

#include "formats/lv2/lv2_ui_window.h"
#include "gui/platform/x11/x11_connection.h"

void* editorWindowIn(void* parent) {
    Display* display = x11::acquireConnection();
    if (!display) return nullptr;
    Window found = 0;
    {
        x11::ErrorTrap trap;
        Window root = 0, parentOut = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, (Window)(uintptr_t)parent, &root, &parentOut, &children, &count) &&
            children) {
            // XQueryTree lists children bottom to top, so the last is topmost.
            if (count > 0) found = children[count - 1];
            XFree(children);
        }
        // An error during the query voids its result.
        if (trap.errorSeen()) found = 0;
    }
    x11::releaseConnection();
    return reinterpret_cast<void*>((uintptr_t)found);
}
