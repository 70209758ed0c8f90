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
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/factory_bank.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/win32_window_support.h"

namespace {

const LV2UI_Idle_Interface* idleInterface = nullptr;
LV2UI_Handle ui = nullptr;
std::vector<std::pair<uint32_t, float>> portWrites;
std::vector<std::pair<uint32_t, bool>> touches;
std::unordered_map<std::string, LV2_URID> uriIds;

void pump(int milliseconds) {
    pumpMessages(milliseconds, [] {
        if (ui && idleInterface) idleInterface->idle(ui);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    CheckList check;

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
    HWND window = makeHostWindow("VornakLv2UiTestHost", "Vornak LV2", width, height);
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

    const int differences =
        shownDifferences(child, ReferenceFace().draw(), dir + "/win32_lv2_editor_window.png");
    check(differences == 0, "the window shows the VST 2.4 editor's face (" +
                                std::to_string(differences) + " pixels differ)");

    awaitScreenshot(dir, window, child, width, height, pump);

    portWrites.clear();
    const float before = factoryBank[0].values[kParamCutoff];
    mouseDragUp(child, POINT{187, 44}, 20, -16, 6, pump);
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
    return check.exitCode();
}
