// The frame's X11 window under the parents hosts really give (run on an
// Xvfb display): a parent of a 32-bit ARGB visual shows the frame with its
// pixels, opaque; a window id that names no window leaves the frame without
// a window; and the pop-up menu lets go of the pointer and the keyboard as
// soon as the host's window is destroyed, before the editor is closed.
// Exit code 0 when all of it worked.
//
//   vornak_x11_parent_window_test <artefact directory>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/test_frame_editor.h"
#include "tests/support/x11_window_support.h"

namespace {

Display* host = nullptr;
int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    failures += !ok;
}

void idleFor(TestFrameEditor& editor, int milliseconds) {
    for (int t = 0; t < milliseconds; t += 10) {
        XSync(host, False);
        editor.idle();
        usleep(10000);
    }
}

// A 778 x 167 top-level window of the given visual.
Window makeParent(const XVisualInfo& visual) {
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(host, DefaultRootWindow(host), visual.visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    const Window parent =
        XCreateWindow(host, DefaultRootWindow(host), 0, 0, 778, 167, 0, visual.depth, InputOutput,
                      visual.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(host, parent);
    XSync(host, False);
    return parent;
}

void argbParent(const std::string& dir) {
    XVisualInfo visual;
    if (!XMatchVisualInfo(host, DefaultScreen(host), 32, TrueColor, &visual)) {
        check(false, "the server offers a 32-bit TrueColor visual");
        return;
    }
    const Window parent = makeParent(visual);
    TestFrameEditor editor;
    editor.open(reinterpret_cast<void*>(parent));
    CFrame* frame = editor.getFrame();
    check(frame->hasWindow(), "a frame in an ARGB parent has a window");
    CBitmap* face = new CBitmap(128);
    frame->setBackground(face);
    face->forget();
    frame->draw();
    idleFor(editor, 100);
    const Window child = onlyChild(host, parent);
    check(child != 0, "its window is inside the ARGB parent");

    PixelSurface screen(778, 167);
    const bool shown = child && capture(host, child, 778, 167, screen);
    if (shown) writePng(screen, dir + "/x11_argb_parent_screenshot.png");
    check(shown && countDifferences(screen, frame->surface()) == 0,
          "the ARGB window shows the frame's pixels");
    bool opaque = false;
    if (XImage* image =
            child ? XGetImage(host, child, 0, 0, 778, 167, AllPlanes, ZPixmap) : nullptr) {
        opaque = image->depth == 32;
        for (int y = 0; y < 167 && opaque; ++y)
            for (int x = 0; x < 778 && opaque; ++x) opaque = (XGetPixel(image, x, y) >> 24) == 0xFF;
        XDestroyImage(image);
    }
    check(opaque, "every pixel of the ARGB window is opaque");
    editor.close();
    XDestroyWindow(host, parent);
}

void badParent() {
    // The id of a window that is gone.
    const Window gone = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(host, gone);
    XSync(host, False);
    TestFrameEditor editor;
    editor.open(reinterpret_cast<void*>(gone));
    check(!editor.getFrame()->hasWindow(), "a window id that names no window gives no window");
    editor.close();
}

// Whether another client (the host's connection) can grab the pointer and
// the keyboard; the grabs are let go at once.
bool othersCanGrab() {
    const Window root = DefaultRootWindow(host);
    const bool pointer = XGrabPointer(host, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    const bool keyboard =
        XGrabKeyboard(host, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabPointer(host, CurrentTime);
    XUngrabKeyboard(host, CurrentTime);
    XSync(host, False);
    return pointer && keyboard;
}

void menuGrabEndsWithTheParent() {
    const Window parent = makeHostWindow(host);
    TestFrameEditor editor;
    TestListener listener;
    editor.open(reinterpret_cast<void*>(parent));
    COptionMenu* menu = addTestMenu(editor.getFrame(), &listener, {"off", "LP 30dB", "LP 12dB"}, 3);
    idleFor(editor, 50);
    const Window child = onlyChild(host, parent);
    sendPointerEvent(host, child, ButtonPress, 110, 46, Button1, 0);
    sendPointerEvent(host, child, ButtonRelease, 110, 46, Button1, Button1Mask);
    idleFor(editor, 100);
    check(popupWindow(host) != 0, "the menu is open");
    check(!othersCanGrab(), "the open menu holds the pointer and the keyboard");

    XDestroyWindow(host, parent);
    idleFor(editor, 100);
    check(othersCanGrab(), "the grabs end when the host's window is destroyed");
    check(popupWindow(host) == 0, "the menu closed with the host's window");
    check(menu->getCurrent() == 1, "the menu's choice is unchanged");
    editor.close();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    host = XOpenDisplay(nullptr);
    if (!host) {
        std::printf("no X display\n");
        return 77;
    }
    argbParent(dir);
    badParent();
    menuGrabEndsWithTheParent();
    XCloseDisplay(host);
    return failures == 0 ? 0 : 1;
}
