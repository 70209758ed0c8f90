// The Windows LV2 editor (vornak_ui.dll) in a real Windows window, run under
// wine on an X server: a small UI host of ours loads the DLL beside itself,
// instantiates the editor with ui:parent (its own window), ui:touch and
// ui:resize, idles it through ui:idleInterface, compares what the screen
// shows with the face a headless VST 2.4 editor draws, and drags the Cutoff
// knob with synthesized mouse input: the new value must reach the host as a
// port write inside one touch gesture. Exit code 0 when all of it worked.
//
//   vornak_win32_lv2_ui_window_test <artefact directory>
//
// Handshake with tests/editor_window/run_win32_editor_window_test.sh: the
// program writes <dir>/ready (the editor's screen position) once the face
// is drawn and waits for <dir>/shot-done before it sends input.
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/factory_bank.h"
#include "formats/lv2/lv2_ports.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/win32_window_support.h"

namespace {

const LV2UI_Idle_Interface* idleInterface = nullptr;
LV2UI_Handle ui = nullptr;
std::vector<std::pair<uint32_t, float>> portWrites;
std::vector<std::pair<uint32_t, bool>> touches;
std::unordered_map<std::string, LV2_URID> uriIds;

void pump(int milliseconds) {
    const DWORD end = GetTickCount() + (DWORD)milliseconds;
    while ((LONG)(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (ui && idleInterface) idleInterface->idle(ui);
        Sleep(10);
    }
}

void mouseAt(HWND child, POINT p, DWORD flags) {
    sendMouseAt(child, p, flags);
    pump(60);
}

bool capture(HWND child, int width, int height, PixelSurface& out) {
    HDC screen = GetDC(child);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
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

    HMODULE library = LoadLibraryA("vornak_ui.dll");
    // Through void*: a FARPROC is cast to the entry's real type.
    void* entryAddress =
        library ? reinterpret_cast<void*>(GetProcAddress(library, "lv2ui_descriptor")) : nullptr;
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(entryAddress);
    const LV2UI_Descriptor* descriptor = entry ? entry(0) : nullptr;
    check(descriptor != nullptr, "vornak_ui.dll exports lv2ui_descriptor");
    if (!descriptor) return 1;
    idleInterface =
        static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));

    const int width = 778, height = 167;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VornakLv2UiTestHost";
    RegisterClassA(&wc);
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowA("VornakLv2UiTestHost", "Vornak LV2",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 2;

    LV2_URID_Map map{nullptr, [](LV2_URID_Map_Handle, const char* uri) -> LV2_URID {
                         const auto found = uriIds.find(uri);
                         if (found != uriIds.end()) return found->second;
                         const auto id = (LV2_URID)uriIds.size() + 1;
                         uriIds.emplace(uri, id);
                         return id;
                     }};
    LV2UI_Touch touch{nullptr, [](LV2UI_Feature_Handle, uint32_t port, bool grabbed) {
                          touches.emplace_back(port, grabbed);
                      }};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature parentFeature{LV2_UI__parent, window};
    const LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature* features[] = {&mapFeature, &parentFeature, &touchFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    ui = descriptor->instantiate(
        descriptor, VORNAK_LV2_URI, "",
        [](LV2UI_Controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
            if (format != 0 || size != sizeof(float)) return;
            float value;
            std::memcpy(&value, buffer, sizeof value);
            portWrites.emplace_back(port, value);
        },
        nullptr, &widget, features);
    check(ui != nullptr, "the editor opens in the host's window");
    if (!ui) return 1;
    pump(500);
    HWND child = FindWindowExA(window, nullptr, nullptr, nullptr);
    check(child != nullptr && child == static_cast<HWND>(widget),
          "the widget is the editor's window inside the host's");
    if (!child) return 1;

    auto reference = std::make_unique<MxAudio>(nullptr);
    auto* referenceEditor = &static_cast<AEffGUIEditor*>(reference->getEditor())->editor();
    referenceEditor->open(nullptr);
    referenceEditor->idle();
    referenceEditor->getFrame()->draw();
    PixelSurface shown(width, height);
    const bool captured = capture(child, width, height, shown);
    if (captured) writePng(shown, dir + "/win32_lv2_editor_window.png");
    const int differences =
        captured ? countDifferences(shown, referenceEditor->getFrame()->surface()) : -1;
    check(captured && differences == 0, "the window shows the VST 2.4 editor's face (" +
                                            std::to_string(differences) + " pixels differ)");
    referenceEditor->close();

    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    if (FILE* f = std::fopen((dir + "/ready").c_str(), "w")) {
        std::fprintf(f, "%ld %ld %d %d\n", origin.x, origin.y, width, height);
        std::fclose(f);
    }
    for (int i = 0; i < 600 && !fileExists(dir + "/shot-done"); ++i) pump(50);
    SetForegroundWindow(window);
    pump(200);

    portWrites.clear();
    const float before = factoryBank[0].values[kParamCutoff];
    mouseAt(child, POINT{187, 44}, 0);
    mouseAt(child, POINT{187, 44}, MOUSEEVENTF_LEFTDOWN);
    for (int y = 40; y >= 4; y -= 6) mouseAt(child, POINT{187, y - 20}, 0);
    mouseAt(child, POINT{187, -16}, MOUSEEVENTF_LEFTUP);
    pump(200);
    float written = -1;
    for (const auto& [port, value] : portWrites)
        if (port == (uint32_t)kParamCutoff) written = value;
    std::printf("cutoff %g -> %g\n", (double)before, (double)written);
    check(std::fabs(written - (before + 0.3f)) < 0.02f,
          "the drag wrote the new Cutoff to its port");
    check(touches.size() == 2 && touches[0] == std::make_pair(1u, true) &&
              touches[1] == std::make_pair(1u, false),
          "the drag was one ui:touch gesture on the Cutoff port");

    descriptor->cleanup(ui);
    ui = nullptr;
    check(FindWindowExA(window, nullptr, nullptr, nullptr) == nullptr,
          "cleanup removed the editor's window");
    DestroyWindow(window);
    return failures == 0 ? 0 : 1;
}
