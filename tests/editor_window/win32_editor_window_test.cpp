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
#include <memory>
#include <string>

#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/png_writer.h"
#include "host/plugin_host.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/win32_window_support.h"

namespace {

PluginHost* pluginHost = nullptr;

// Messages and editor idle calls, as a host's loop makes them.
void pump(int milliseconds) {
    const DWORD end = GetTickCount() + (DWORD)milliseconds;
    while ((LONG)(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (pluginHost) pluginHost->editIdle();
        Sleep(10);
    }
}

// Absolute mouse input at a point of the editor's window.
void mouseAt(HWND child, POINT p, DWORD flags) {
    sendMouseAt(child, p, flags);
    pump(60);
}

// What the screen shows of the window's client area, read through GDI.
bool capture(HWND child, int width, int height, PixelSurface& out) {
    HDC screen = GetDC(child);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap && bits;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
        SelectObject(memory, old);
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int y = 0; ok && y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.setPixel(x, y, 0xFF000000u | (pixels[y * width + x] & 0xFFFFFF));
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(child, screen);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    int failures = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
        std::fflush(stdout);
        failures += !ok;
    };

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

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VornakEditorTestHost";
    RegisterClassA(&wc);
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowA("VornakEditorTestHost", "Vornak", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!window) return 2;
    check(host.editOpen(window), "effEditOpen with the host's window");
    pluginHost = &host;
    pump(500);
    HWND child = FindWindowExA(window, nullptr, nullptr, nullptr);
    check(child != nullptr, "the editor's window inside the host's");
    if (!child) return 1;

    // The same face from a new instance of our own, drawn in memory.
    auto reference = std::make_unique<MxAudio>(nullptr);
    auto* referenceEditor = &static_cast<AEffGUIEditor*>(reference->getEditor())->editor();
    referenceEditor->open(nullptr);
    referenceEditor->idle();
    referenceEditor->getFrame()->draw();
    writePng(referenceEditor->getFrame()->surface(), dir + "/win32_editor_reference.png");
    PixelSurface shown(width, height);
    const bool captured = capture(child, width, height, shown);
    if (captured) writePng(shown, dir + "/win32_editor_window.png");
    const int differences =
        captured ? countDifferences(shown, referenceEditor->getFrame()->surface()) : -1;
    check(captured && differences == 0,
          "the window shows the whole face (" + std::to_string(differences) + " pixels differ)");
    referenceEditor->close();

    // Let the driving script take its screenshot of the screen; it crops the
    // face at the position written here.
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    if (FILE* f = std::fopen((dir + "/ready").c_str(), "w")) {
        std::fprintf(f, "%ld %ld %d %d\n", origin.x, origin.y, width, height);
        std::fclose(f);
    }
    for (int i = 0; i < 600 && !fileExists(dir + "/shot-done"); ++i) pump(50);
    SetForegroundWindow(window);
    pump(200);

    // Cutoff knob: press at its centre, drag 60 pixels up (+0.3 in the
    // linear mode the editor sets), release.
    host.clearCalls();
    const float before = host.getParameter(kParamCutoff);
    mouseAt(child, POINT{187, 44}, 0);
    mouseAt(child, POINT{187, 44}, MOUSEEVENTF_LEFTDOWN);
    for (int y = 40; y >= 4; y -= 6) mouseAt(child, POINT{187, y - 20}, 0);
    mouseAt(child, POINT{187, -16}, MOUSEEVENTF_LEFTUP);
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
    mouseAt(child, POINT{361, 124}, MOUSEEVENTF_LEFTDOWN);
    mouseAt(child, POINT{361, 124}, MOUSEEVENTF_LEFTUP);
    pump(100);
    check(host.getParameter(kParamBypass) == 1.0f, "the bypass button set Bypass");
    if (capture(child, width, height, shown))
        writePng(shown, dir + "/win32_editor_after_input.png");

    host.editClose();
    pluginHost = nullptr;
    check(FindWindowExA(window, nullptr, nullptr, nullptr) == nullptr,
          "effEditClose removed the editor's window");
    DestroyWindow(window);
    host.close();
    return failures == 0 ? 0 : 1;
}
