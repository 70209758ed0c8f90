// An open editor window when the X server goes away: the driving script
// kills the server while the window shows, and the program (the host) keeps
// idling the editor, draws, closes it, tries to open it again and ends
// normally. Xlib's default handling of the lost connection would end the
// process with status 1 at the first idle.
//
//   vornak_x11_lost_server_test <artefact directory>
//
// Handshake with the script: the program writes <dir>/lost-server-ready
// once the window shows and waits for <dir>/lost-server-gone, written after
// the server has ended.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gui/platform/x11/x11_connection.h"
#include "tests/support/test_frame_editor.h"
#include "tests/support/x11_window_support.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    // The host's own connection is left alone once the server is gone.
    Display* host = XOpenDisplay(nullptr);
    if (!host) {
        std::printf("no X display\n");
        return 77;
    }
    const Window parent = makeHostWindow(host);

    TestFrameEditor editor;
    TestListener listener;
    editor.open(reinterpret_cast<void*>(parent));
    CBitmap* face = new CBitmap(128);
    editor.getFrame()->setBackground(face);
    face->forget();
    addTestMenu(editor.getFrame(), &listener, {"off", "LP 30dB"}, 2);
    editor.getFrame()->draw();
    editor.idle();
    XSync(host, False);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        std::fflush(stdout);
        failures += !ok;
    };
    check(editor.getFrame()->hasWindow() && onlyChild(host, parent) != 0, "the window shows");

    if (FILE* f = std::fopen((dir + "/lost-server-ready").c_str(), "w")) std::fclose(f);
    for (int i = 0; i < 600 && !std::filesystem::exists(dir + "/lost-server-gone"); ++i)
        usleep(50000);

    for (int i = 0; i < 5; ++i) {
        editor.idle();
        editor.getFrame()->draw();
        usleep(10000);
    }
    check(!x11::connectionIsAlive(), "the editor saw the server go");
    // The menu asked for on a lost connection is dismissed at once.
    editor.getFrame()->onMouseDown(CPoint(110, 46), kLButton);
    editor.getFrame()->onMouseUp(CPoint(110, 46), 0);
    editor.idle();
    editor.close();
    check(!x11::connectionIsOpen(), "closing the editor closed the lost connection");
    editor.open(reinterpret_cast<void*>(parent));
    check(!editor.getFrame()->hasWindow(), "without a server a new opening gets no window");
    editor.close();
    // The host's own connection is freed too (Xlib would end the process on
    // its lost server unless told to let it go), so a leak checker sees
    // nothing left over.
    XSetIOErrorHandler([](Display*) { return 0; });
    XSetIOErrorExitHandler(
        host, [](Display*, void*) {}, nullptr);
    XCloseDisplay(host);
    return failures == 0 ? 0 : 1;
}
