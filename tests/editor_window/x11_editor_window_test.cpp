// The editor of the built plug-in in a real X11 window (run on an Xvfb
// display): a host loads vornak.so, gives effEditOpen a top-level window of
// its own, idles the editor, compares what the server shows with the face a
// headless editor of a second, in-process instance draws, and turns the
// Cutoff knob with pointer events. Exit code 0 when all of it worked.
//
//   vornak_x11_editor_window_test <artefact directory>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "formats/vst2/aeff_gui_editor.h"
#include "gui/platform/headless/png_writer.h"
#include "host/plugin_host.h"
#include "tests/support/check_list.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/reference_face.h"
#include "tests/support/x11_window_support.h"

namespace {

// The host's side: its own connection, as a real host has.
Display* display = nullptr;

void idleFor(PluginHost& host, int milliseconds) {
    idleFor(display, milliseconds, [&] { host.editIdle(); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    if (!display) return 77;
    CheckList check;

    PluginHost host;
    if (!host.load(VORNAK_PLUGIN_PATH)) {
        std::printf("FAILED: loading %s: %s\n", VORNAK_PLUGIN_PATH, host.error().c_str());
        return 1;
    }
    check((host.effect()->flags & effFlagsHasEditor) != 0, "the plug-in reports an editor");
    const auto rect = host.editGetRect();
    check(rect && rect->top == 0 && rect->left == 0 && rect->bottom == 167 && rect->right == 778,
          "effEditGetRect answers 778 x 167");
    const int width = rect ? rect->right : 778;
    const int height = rect ? rect->bottom : 167;

    const Window parent = makeHostWindow(display, width, height);
    check(host.editOpen(reinterpret_cast<void*>(parent)), "effEditOpen with the host's window");
    idleFor(host, 300);

    const Window child = onlyChild(display, parent);
    check(child != 0, "the editor's window inside the host's");

    // The same face from a new instance of our own, drawn in memory.
    const int differences = shownDifferences(display, child, ReferenceFace().draw(),
                                             dir + "/x11_editor_screenshot.png");
    const bool captured = differences >= 0;
    check(differences == 0,
          "the window shows the whole face (" + std::to_string(differences) + " pixels differ)");

    // Cutoff knob: press at its centre, drag 60 pixels up (+0.3 in the
    // linear mode the editor sets), release.
    host.clearCalls();
    const float before = host.getParameter(kParamCutoff);
    dragUp(display, child, 187, 44, 40, -16, 8);
    idleFor(host, 200);
    const float after = host.getParameter(kParamCutoff);
    std::printf("cutoff %g -> %g\n", before, after);
    check(std::fabs(after - (before + 0.3f)) < 0.02f, "the Cutoff knob turned by a drag");
    bool automated = false;
    for (const HostCall& call : host.callsWith(audioMasterAutomate))
        automated = automated || (call.index == kParamCutoff && call.opt == after);
    check(automated, "the host was told of the Cutoff change (audioMasterAutomate)");
    check(host.callsWith(audioMasterBeginEdit).size() == 1 &&
              host.callsWith(audioMasterEndEdit).size() == 1,
          "the drag began and ended one edit");
    PixelSurface shown(width, height);
    if (captured && capture(display, child, width, height, shown))
        writePng(shown, dir + "/x11_editor_after_drag.png");

    // Bypass: a click lights it and sets the parameter.
    click(display, child, 361, 124);
    idleFor(host, 100);
    check(host.getParameter(kParamBypass) == 1.0f, "the bypass button set Bypass");

    // The window as it is now, for the ARGB window below.
    PixelSurface lastShown(width, height);
    const bool lastCaptured = child && capture(display, child, width, height, lastShown);
    host.editClose();
    check(onlyChild(display, parent) == 0, "effEditClose removed the editor's window");
    idleFor(host, 50);
    XDestroyWindow(display, parent);

    // A compositing host's parent of a 32-bit ARGB visual shows the same
    // face as the window of the default visual did.
    XVisualInfo argb;
    if (XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &argb)) {
        XSetWindowAttributes attributes{};
        attributes.colormap =
            XCreateColormap(display, DefaultRootWindow(display), argb.visual, AllocNone);
        const Window argbParent = XCreateWindow(
            display, DefaultRootWindow(display), 0, 0, (unsigned)width, (unsigned)height, 0,
            argb.depth, InputOutput, argb.visual, CWColormap | CWBorderPixel, &attributes);
        XMapWindow(display, argbParent);
        XSync(display, False);
        check(host.editOpen(reinterpret_cast<void*>(argbParent)),
              "effEditOpen with an ARGB window of the host");
        idleFor(host, 200);
        const Window argbChild = onlyChild(display, argbParent);
        const bool argbCaptured = argbChild && capture(display, argbChild, width, height, shown);
        if (argbCaptured) writePng(shown, dir + "/x11_editor_argb_screenshot.png");
        const int argbDifferences =
            argbCaptured && lastCaptured ? countDifferences(shown, lastShown) : -1;
        check(argbDifferences == 0, "the ARGB window shows the whole face (" +
                                        std::to_string(argbDifferences) + " pixels differ)");
        host.editClose();
        XDestroyWindow(display, argbParent);
        XFreeColormap(display, attributes.colormap);
    } else {
        check(false, "the server offers a 32-bit TrueColor visual");
    }

    // A window id that names no window: effEditOpen answers 0 and the editor
    // stays closed (idle and close do nothing).
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    check(!host.editOpen(reinterpret_cast<void*>(gone)), "effEditOpen with a bad window answers 0");
    AEffEditor* pluginEditor = static_cast<AudioEffect*>(host.effect()->object)->getEditor();
    check(pluginEditor && !pluginEditor->isOpen(), "the editor stays closed");
    idleFor(host, 20);
    host.editClose();
    host.close();
    XCloseDisplay(display);
    return check.exitCode();
}
