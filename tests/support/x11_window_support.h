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
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height,
                              AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, 0xFF000000u | (uint32_t)(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return true;
}
