// X11 helpers for the tests that drive real windows on an Xvfb display:
// the host's connection and windows, its idle loop, pointer events sent to a
// window, the window a parent holds, and the pixels the server shows. Each
// takes the host's own connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/pixel_surface.h"
#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"

// The host's own connection to the X server, as a real host has; null,
// with the reason printed, where there is no display (the test then exits
// 77, skipped).
inline Display* openHostDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) std::printf("no X display\n");
    return display;
}

// What a host's loop does for milliseconds: every 10 ms it waits for the
// server to have handled all requests, then calls idle.
template <class Idle>
void idleFor(Display* display, int milliseconds, Idle&& idle) {
    for (int t = 0; t < milliseconds; t += 10) {
        XSync(display, False);
        idle();
        usleep(10000);
    }
}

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

// A press of button 1 at (x, pressY), motions with the button held at
// firstY, firstY - step, ... down to lastY, the release at (x, lastY).
inline void dragUp(Display* display, Window target, int x, int pressY, int firstY, int lastY,
                   int step) {
    sendPointerEvent(display, target, ButtonPress, x, pressY, Button1, 0);
    for (int y = firstY; y >= lastY; y -= step)
        sendPointerEvent(display, target, MotionNotify, x, y, 0, Button1Mask);
    sendPointerEvent(display, target, ButtonRelease, x, lastY, Button1, Button1Mask);
}

// A click of button 1 at (x, y).
inline void click(Display* display, Window target, int x, int y) {
    sendPointerEvent(display, target, ButtonPress, x, y, Button1, 0);
    sendPointerEvent(display, target, ButtonRelease, x, y, Button1, Button1Mask);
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

// How many pixels of what the window shows differ from expected (of the
// window's size), or -1 when it cannot be captured; the capture is written
// to pngPath.
inline int shownDifferences(Display* display, Window window, const PixelSurface& expected,
                            const std::string& pngPath) {
    PixelSurface shown(expected.width(), expected.height());
    if (!window || !capture(display, window, expected.width(), expected.height(), shown)) return -1;
    writePng(shown, pngPath);
    return countDifferences(shown, expected);
}

// The window's size as the server has it; false for no window.
inline bool windowSize(Display* display, Window window, int& width, int& height) {
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display, window, &a)) return false;
    width = a.width;
    height = a.height;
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

// A mapped top-level window, of the editor's size unless told, as a host
// gives the editor for a parent.
inline Window makeHostWindow(Display* display, int width = 778, int height = 167) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                              (unsigned)width, (unsigned)height, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}
