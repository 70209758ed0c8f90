// The toolkit in a real X11 window (run on an Xvfb display): a top-level
// window stands in for the host's, the frame's child window lives in it,
// the pixels on the server are compared with the frame's own, and events
// sent to the windows turn a knob, light a button and pick an entry of the
// toolkit's own pop-up menu. Exit code 0 when all of it worked.
//
//   vornak_x11_window_test <artefact directory>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/test_frame_editor.h"
#include "tests/support/x11_window_support.h"

namespace {

// The host's side: its own connection, as a real host has.
Display* host = nullptr;

void idleFor(TestFrameEditor& editor, int milliseconds) {
    for (int t = 0; t < milliseconds; t += 10) {
        XSync(host, False);
        editor.idle();
        usleep(10000);
    }
}

void send(Window target, int type, int x, int y, unsigned button, unsigned state) {
    sendPointerEvent(host, target, type, x, y, button, state);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    host = XOpenDisplay(nullptr);
    if (!host) {
        std::printf("no X display\n");
        return 77;
    }
    const Window parent = makeHostWindow(host);

    auto ownEditor = std::make_unique<TestFrameEditor>();
    auto* editor = ownEditor.get();
    TestListener listener;
    editor->setKnobMode(kLinearMode);
    editor->open(reinterpret_cast<void*>(parent));
    CFrame* frame = editor->getFrame();
    CBitmap* face = new CBitmap(128);
    frame->setBackground(face);
    CBitmap* handle = new CBitmap(130);
    CBitmap* switchBitmap = new CBitmap(132);
    CKnob* knob = addTestKnob(frame, &listener, face, handle);
    COptionMenu* menu =
        addTestMenu(frame, &listener, {"off", "LP 30dB", "LP 12dB", "HP 30dB", "BP 6dB"}, 3);
    COnOffButton* onOff = addTestOnOffButton(frame, &listener, switchBitmap);
    for (CBitmap* b : {handle, switchBitmap, face}) b->forget();
    frame->draw();
    idleFor(*editor, 300);

    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        failures += !ok;
    };
    const Window child = onlyChild(host, parent);
    check(child != 0, "child window inside the host's window");

    // What the server shows is the frame's surface.
    PixelSurface screen(778, 167);
    const bool shown = capture(host, child, 778, 167, screen);
    if (shown) writePng(screen, dir + "/x11_window_screenshot.png");
    check(shown && countDifferences(screen, frame->surface()) == 0,
          "window pixels equal the frame's surface");

    // Knob: press, drag 60 pixels up, release.
    send(child, ButtonPress, 187, 44, Button1, 0);
    for (int y = 40; y >= -16; y -= 8) send(child, MotionNotify, 187, y, 0, Button1Mask);
    send(child, ButtonRelease, 187, -16, Button1, Button1Mask);
    idleFor(*editor, 100);
    check(knob->getValue() > 0.55f && knob->getValue() < 0.65f, "knob turned by a drag");

    send(child, ButtonPress, 361, 124, Button1, 0);
    send(child, ButtonRelease, 361, 124, Button1, Button1Mask);
    idleFor(*editor, 100);
    check(onOff->getValue() == 1.0f, "on/off button toggled");

    // Menu: a click opens the toolkit's pop-up; a release over the third
    // entry (rows of 16 pixels below a 1-pixel border) chooses it.
    send(child, ButtonPress, 110, 46, Button1, 0);
    send(child, ButtonRelease, 110, 46, Button1, Button1Mask);
    idleFor(*editor, 200);
    const Window popup = popupWindow(host);
    check(popup != 0, "pop-up menu shown");
    if (popup) {
        // Keep a picture of the menu as the server shows it.
        XWindowAttributes a;
        XGetWindowAttributes(host, popup, &a);
        PixelSurface picture(a.width, a.height);
        if (capture(host, popup, a.width, a.height, picture))
            writePng(picture, dir + "/x11_popup_menu.png");
        send(popup, MotionNotify, 30, 1 + 2 * 16 + 8, 0, 0);
        send(popup, ButtonRelease, 30, 1 + 2 * 16 + 8, Button1, Button1Mask);
        idleFor(*editor, 200);
    }
    check(menu->getCurrent() == 2, "menu entry chosen in the pop-up");
    check(popupWindow(host) == 0, "pop-up closed");

    editor->close();
    XDestroyWindow(host, parent);
    XCloseDisplay(host);
    return failures == 0 ? 0 : 1;
}
