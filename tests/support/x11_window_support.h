// X11 helpers for the tests that drive real windows on an Xvfb display:
// pointer events sent to a window, the window a parent holds, and the pixels
// the server shows. Each takes the host's own connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "gui/pixel_surface.h"

// A button press or release, or a pointer motion, at (x, y) of the target.
inline void sendPointerEvent(Display* display, Window target, int type, int x, int y,
                             unsigned button, unsigned state) {
    XEvent e{};
    if (type == MotionNotify) {
        e.xmotion.type = MotionNotify;
        e.xmotion.window = target;
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.state = state;
        XSendEvent(display, target, False, PointerMotionMask, &e);
    } else {
        e.xbutton.type = type;
        e.xbutton.window = target;
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = button;
        e.xbutton.state = state;
        XSendEvent(display, target, False,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(display);
}

// The topmost child of parent, or 0 when it has none.
inline Window onlyChild(Display* display, Window parent) {
    Window root, parentOut, *children = nullptr, found = 0;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) && count > 0)
        found = children[count - 1];
    if (children) XFree(children);
    return found;
}

// The window's pixels as the server shows them, opaque.
inline bool capture(Display* display, Window window, int width, int height, PixelSurface& out) {
    XImage* image =
        XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, 0xFF000000u | (uint32_t)(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return true;
}

// The topmost mapped override-redirect window: the toolkit's pop-up menu,
// or 0 when none is open.
inline Window popupWindow(Display* display) {
    Window root, parentOut, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parentOut, &children, &count);
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// A mapped top-level window of the editor's size, as a host gives the
// editor for a parent.
inline Window makeHostWindow(Display* display) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 778, 167, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}
