// The editor at scale 2 in a real X11 window (run on an Xvfb display whose
// screen holds it): opened in a host's window, its window has the scaled
// size and shows what a headless editor at scale 2 draws; a drag at window
// pixels turns the Cutoff knob by the same amount as at 1x; a rescale to 1
// while open rebuilds the window at 778 x 167 in the same parent. Exit code
// 0 when all of it worked.
//
//   vornak_x11_editor_scale_window_test <artefact directory>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/x11_window_support.h"

namespace {

Display* display = nullptr;

MxEditor& editorOf(MxAudio& audio) {
    return static_cast<AEffGUIEditor*>(audio.getEditor())->editor();
}

void idleFor(MxEditor& editor, int milliseconds) {
    idleFor(display, milliseconds, [&] { editor.idle(); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    if (!display) return 77;
    CheckList check;

    auto audio = std::make_unique<MxAudio>(nullptr);
    MxEditor& editor = editorOf(*audio);
    check(editor.setScaleFactor(2.0), "the editor takes scale 2");
    const int width = editor.width(), height = editor.height();
    check(width == 1556 && height == 334, "it asks for 1556 x 334");

    const Window parent = makeHostWindow(display, width, height);
    check(editor.open(reinterpret_cast<void*>(parent)), "open in the host's window");
    idleFor(editor, 300);
    const Window child = onlyChild(display, parent);
    int shownWidth = 0, shownHeight = 0;
    bool sized = windowSize(display, child, shownWidth, shownHeight);
    check(sized && shownWidth == 1556 && shownHeight == 334,
          "the editor's window is " + std::to_string(shownWidth) + " x " +
              std::to_string(shownHeight));

    // The same face from a headless editor at scale 2.
    const int differences = shownDifferences(display, child, ReferenceFace(2.0).draw(),
                                             dir + "/x11_editor_scale_2x.png");
    check(differences == 0,
          "the window shows the 2x face (" + std::to_string(differences) + " pixels differ)");

    // Cutoff: press at its centre (face 187, 44), drag 60 face units (120
    // pixels) up: +0.3 in the linear mode, as at 1x.
    const float before = audio->getParameter(kParamCutoff);
    dragUp(display, child, 374, 88, 80, -32, 16);
    idleFor(editor, 200);
    const float after = audio->getParameter(kParamCutoff);
    std::printf("cutoff %g -> %g\n", before, after);
    check(std::fabs(after - (before + 0.3f)) < 1e-5f, "a drag at 2x turned Cutoff by 0.3");

    // Back to 1 while open: a new window of the 1x size in the same parent.
    check(editor.setScaleFactor(1.0), "the open editor takes scale 1");
    idleFor(editor, 200);
    const Window rebuilt = onlyChild(display, parent);
    sized = windowSize(display, rebuilt, shownWidth, shownHeight);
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
    return check.exitCode();
}
