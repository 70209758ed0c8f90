// The editor of the built vornak.dll in a real Windows window (run under
// wine on an X server): a host loads the DLL, gives effEditOpen a top-level
// window of its own, idles the editor, compares what the screen shows with
// the face a headless editor of a second, in-process instance draws, and
// turns the Cutoff knob with synthesized mouse input. Exit code 0 when all
// of it worked.
//
//   vornak_win32_editor_window_test <artefact directory>
//
// Handshake with the driving script: the program writes <dir>/ready, holding
// the screen position of the editor's window, once the face is drawn, and
// waits for <dir>/shot-done (the script's screenshot) before it sends input.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gui/platform/headless/png_writer.h"
#include "host/plugin_host.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/win32_window_support.h"

namespace {

PluginHost* pluginHost = nullptr;

// Messages and editor idle calls, as a host's loop makes them.
void pump(int milliseconds) {
    pumpMessages(milliseconds, [] {
        if (pluginHost) pluginHost->editIdle();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    CheckList check;

    PluginHost host;
    if (!host.load("vornak.dll")) {
        std::printf("FAILED: loading vornak.dll: %s\n", host.error().c_str());
        return 1;
    }
    check((host.effect()->flags & effFlagsHasEditor) != 0, "the plug-in reports an editor");
    const auto rect = host.editGetRect();
    check(rect && rect->top == 0 && rect->left == 0 && rect->bottom == 167 && rect->right == 778,
          "effEditGetRect answers 778 x 167");
    const int width = rect ? rect->right : 778;
    const int height = rect ? rect->bottom : 167;

    HWND window = makeHostWindow("VornakEditorTestHost", "Vornak", width, height);
    if (!window) return 2;
    check(host.editOpen(window), "effEditOpen with the host's window");
    pluginHost = &host;
    pump(500);
    HWND child = FindWindowExA(window, nullptr, nullptr, nullptr);
    check(child != nullptr, "the editor's window inside the host's");
    if (!child) return 1;

    // The same face from a new instance of our own, drawn in memory.
    {
        ReferenceFace reference;
        const PixelSurface& face = reference.draw();
        writePng(face, dir + "/win32_editor_reference.png");
        const int differences = shownDifferences(child, face, dir + "/win32_editor_window.png");
        check(differences == 0, "the window shows the whole face (" + std::to_string(differences) +
                                    " pixels differ)");
    }

    // Let the driving script take its screenshot of the screen; it crops the
    // face at the position written here.
    awaitScreenshot(dir, window, child, width, height, pump);

    // Cutoff knob: press at its centre, drag 60 pixels up (+0.3 in the
    // linear mode the editor sets), release.
    host.clearCalls();
    const float before = host.getParameter(kParamCutoff);
    mouseDragUp(child, POINT{187, 44}, 20, -16, 6, pump);
    pump(200);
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

    // Bypass: a click sets the parameter.
    mouseAt(child, POINT{361, 124}, MOUSEEVENTF_LEFTDOWN, pump);
    mouseAt(child, POINT{361, 124}, MOUSEEVENTF_LEFTUP, pump);
    pump(100);
    check(host.getParameter(kParamBypass) == 1.0f, "the bypass button set Bypass");
    PixelSurface shown(width, height);
    if (capture(child, width, height, shown))
        writePng(shown, dir + "/win32_editor_after_input.png");

    host.editClose();
    pluginHost = nullptr;
    check(FindWindowExA(window, nullptr, nullptr, nullptr) == nullptr,
          "effEditClose removed the editor's window");
    DestroyWindow(window);
    host.close();
    return check.exitCode();
}
