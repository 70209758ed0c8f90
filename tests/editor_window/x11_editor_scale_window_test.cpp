// The editor at scale 2 in a real X11 window (run on an Xvfb display whose
// screen holds it): opened in a host's window, its window has the scaled
// size and shows what a headless editor at scale 2 draws; a drag at window
// pixels turns the Cutoff knob by the same amount as at 1x; a rescale to 1
// while open rebuilds the window at 778 x 167 in the same parent. Exit code
// 0 when all of it worked.
//
//   vornak_x11_editor_scale_window_test <artefact directory>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/x11_window_support.h"

namespace {

Display* display = nullptr;

MxEditor& editorOf(MxAudio& audio) {
    return static_cast<AEffGUIEditor*>(audio.getEditor())->editor();
}

void idleFor(MxEditor& editor, int milliseconds) {
    for (int t = 0; t < milliseconds; t += 10) {
        XSync(display, False);
        editor.idle();
        usleep(10000);
    }
}

bool sizeOf(Window window, int& width, int& height) {
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display, window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("no X display\n");
        return 77;
    }
    int failures = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
        failures += !ok;
    };

    auto audio = std::make_unique<MxAudio>(nullptr);
    MxEditor& editor = editorOf(*audio);
    check(editor.setScaleFactor(2.0), "the editor takes scale 2");
    const int width = editor.width(), height = editor.height();
    check(width == 1556 && height == 334, "it asks for 1556 x 334");

    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                              (unsigned)width, (unsigned)height, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    check(editor.open(reinterpret_cast<void*>(parent)), "open in the host's window");
    idleFor(editor, 300);
    const Window child = onlyChild(display, parent);
    int shownWidth = 0, shownHeight = 0;
    bool sized = sizeOf(child, shownWidth, shownHeight);
    check(sized && shownWidth == 1556 && shownHeight == 334,
          "the editor's window is " + std::to_string(shownWidth) + " x " +
              std::to_string(shownHeight));

    // The same face from a headless editor at scale 2.
    auto reference = std::make_unique<MxAudio>(nullptr);
    MxEditor& referenceEditor = editorOf(*reference);
    referenceEditor.setScaleFactor(2.0);
    referenceEditor.open(nullptr);
    referenceEditor.idle();
    referenceEditor.getFrame()->draw();
    PixelSurface shown(width, height);
    const bool captured = child && capture(display, child, width, height, shown);
    if (captured) writePng(shown, dir + "/x11_editor_scale_2x.png");
    const int differences =
        captured ? countDifferences(shown, referenceEditor.getFrame()->surface()) : -1;
    check(captured && differences == 0,
          "the window shows the 2x face (" + std::to_string(differences) + " pixels differ)");
    referenceEditor.close();

    // Cutoff: press at its centre (face 187, 44), drag 60 face units (120
    // pixels) up: +0.3 in the linear mode, as at 1x.
    const float before = audio->getParameter(kParamCutoff);
    sendPointerEvent(display, child, ButtonPress, 374, 88, Button1, 0);
    for (int y = 80; y >= -32; y -= 16)
        sendPointerEvent(display, child, MotionNotify, 374, y, 0, Button1Mask);
    sendPointerEvent(display, child, ButtonRelease, 374, -32, Button1, Button1Mask);
    idleFor(editor, 200);
    const float after = audio->getParameter(kParamCutoff);
    std::printf("cutoff %g -> %g\n", before, after);
    check(std::fabs(after - (before + 0.3f)) < 1e-5f, "a drag at 2x turned Cutoff by 0.3");

    // Back to 1 while open: a new window of the 1x size in the same parent.
    check(editor.setScaleFactor(1.0), "the open editor takes scale 1");
    idleFor(editor, 200);
    const Window rebuilt = onlyChild(display, parent);
    sized = sizeOf(rebuilt, shownWidth, shownHeight);
    check(sized && shownWidth == 778 && shownHeight == 167, "the rebuilt window is " +
                                                                std::to_string(shownWidth) + " x " +
                                                                std::to_string(shownHeight));
    check(editor.cutoffKnob && editor.cutoffKnob->getValue() == after,
          "the rebuilt Cutoff knob shows the value");

    editor.close();
    idleFor(editor, 50);
    check(onlyChild(display, parent) == 0, "close removed the editor's window");
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    return failures == 0 ? 0 : 1;
}
