// Many editor windows in one process (run on an Xvfb display): every frame
// with a parent gets its child window although a server takes only a few
// hundred clients, because all of them share one connection; events reach
// the window they were sent to; the connection closes with the last window.
// Exit code 0 when all of it worked.
//
//   vornak_x11_shared_connection_test <artefact directory>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "gui/platform/x11/x11_connection.h"
#include "tests/support/test_frame_editor.h"
#include "tests/support/x11_window_support.h"

namespace {

// More windows than the server has client slots (256 on Xvfb).
constexpr int kWindows = 300;

}  // namespace

int main() {
    Display* host = XOpenDisplay(nullptr);
    if (!host) {
        std::printf("no X display\n");
        return 77;
    }
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        failures += !ok;
    };

    // Small frames in windows of their own.
    std::vector<Window> parents;
    std::vector<std::unique_ptr<CFrame>> frames;
    for (int i = 0; i < kWindows; ++i) {
        parents.push_back(
            XCreateSimpleWindow(host, DefaultRootWindow(host), i % 40, i / 40, 24, 12, 0, 0, 0));
        XMapWindow(host, parents.back());
    }
    XSync(host, False);
    for (Window parent : parents)
        frames.push_back(std::make_unique<CFrame>(CRect(0, 0, 24, 12),
                                                  reinterpret_cast<void*>(parent), nullptr));
    XSync(host, False);
    int withWindow = 0;
    for (int i = 0; i < kWindows; ++i)
        withWindow += frames[(size_t)i]->hasWindow() && onlyChild(host, parents[(size_t)i]) != 0;
    std::printf("%d of %d frames have their window\n", withWindow, kWindows);
    check(withWindow == kWindows, "every frame has its window in its parent");
    check(x11::connectionIsOpen(), "the windows' connection is open");

    // Two frames with a button each: a click sent to the second one's window
    // lights its button only, whichever frame's idle reads the events.
    const Window firstParent =
        XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 778, 167, 0, 0, 0);
    const Window secondParent =
        XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 200, 778, 167, 0, 0, 0);
    XMapWindow(host, firstParent);
    XMapWindow(host, secondParent);
    XSync(host, False);
    TestFrameEditor first, second;
    TestListener listener;
    first.open(reinterpret_cast<void*>(firstParent));
    second.open(reinterpret_cast<void*>(secondParent));
    CBitmap* switchBitmap = new CBitmap(132);
    COnOffButton* firstButton = addTestOnOffButton(first.getFrame(), &listener, switchBitmap);
    COnOffButton* secondButton = addTestOnOffButton(second.getFrame(), &listener, switchBitmap);
    switchBitmap->forget();
    const Window secondChild = onlyChild(host, secondParent);
    sendPointerEvent(host, secondChild, ButtonPress, 361, 124, Button1, 0);
    sendPointerEvent(host, secondChild, ButtonRelease, 361, 124, Button1, Button1Mask);
    for (int i = 0; i < 20; ++i) {
        XSync(host, False);
        first.idle();
        usleep(10000);
    }
    check(secondButton->getValue() == 1.0f, "the click reached the window it was sent to");
    check(firstButton->getValue() == 0.0f, "the other window got nothing");

    first.close();
    second.close();
    frames.clear();
    check(!x11::connectionIsOpen(), "the connection closed with the last window");

    // A new window opens it again.
    frames.push_back(std::make_unique<CFrame>(CRect(0, 0, 24, 12),
                                              reinterpret_cast<void*>(parents[0]), nullptr));
    check(frames.back()->hasWindow() && x11::connectionIsOpen(),
          "a window after the last one opens the connection again");
    frames.clear();
    check(!x11::connectionIsOpen(), "and closes it again");

    for (Window parent : parents) XDestroyWindow(host, parent);
    XDestroyWindow(host, firstParent);
    XDestroyWindow(host, secondParent);
    XCloseDisplay(host);
    return failures == 0 ? 0 : 1;
}
