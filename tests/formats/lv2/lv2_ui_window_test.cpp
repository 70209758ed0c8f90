// The LV2 editor in a real X11 window (run on an Xvfb display), loaded from
// the built bundle by a small UI host of ours as an LV2 host loads it:
// dlopen, lv2ui_descriptor, instantiate with ui:parent, ui:touch and
// ui:resize, idle through ui:idleInterface. What the server shows is
// compared with the face a headless VST 2.4 editor draws; a drag on the
// Cutoff knob must reach the host as a port write inside a touch gesture,
// and port events must move the controls. Exit code 0 when all of it worked.
//
//   vornak_lv2_ui_window_test <artefact directory>
// The LV2 headers go before Xlib's, whose Bool macro would break the
// atom forge's declarations.
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "formats/lv2/lv2_messages.h"
#include "formats/lv2/lv2_ports.h"

// Then the rest.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/factory_bank.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/x11_window_support.h"

namespace {

Display* display = nullptr;

// One call of the editor's write function. Format 0 is a plain float for a control port; the
// atom:eventTransfer URID marks a whole atom, header included.
struct Write {
    uint32_t port, size, format;
    std::vector<uint8_t> bytes;
};

// What the editor told its host. It is global because the callbacks are registered with null
// handles. The steps in main clear writes or the sizes where they need a fresh record, while the
// URI numbers stay valid for every editor opened.
struct Host {
    std::vector<Write> writes;
    std::vector<std::pair<uint32_t, bool>> touches;
    int resizedWidth = 0, resizedHeight = 0;
    std::vector<std::string> uris;
    std::unordered_map<std::string, LV2_URID> ids;
};

Host host;

// The number is the count after appending, so the first URI gets 1 and 0 stays free for no URID.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    const auto found = host.ids.find(uri);
    if (found != host.ids.end()) return found->second;
    host.uris.emplace_back(uri);
    host.ids.emplace(uri, (LV2_URID)host.uris.size());
    return (LV2_URID)host.uris.size();
}

void writePort(LV2UI_Controller, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Copied, because the buffer belongs to the editor and is only good during this call.
    host.writes.push_back({port, size, format, std::vector<uint8_t>(bytes, bytes + size)});
}

// Copies the bytes out instead of casting, as they are not stored as a float. A write of another
// size reads as 0.
float floatOf(const Write& write) {
    float value = 0;
    if (write.size == sizeof value) std::memcpy(&value, write.bytes.data(), sizeof value);
    return value;
}

}  // namespace

// The steps build on each other: each leaves the editor and the reference face in the state the
// next one starts from. Failed checks are collected and the run goes on; it returns early only
// where the library, the descriptor or the editor is missing.
int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    // Without a display nothing can be checked, which gets an exit code of its own, different from
    // the 1 of a failed load.
    if (!display) return 77;
    CheckList check;

    // RTLD_NOW reports an unresolved symbol here and not at some later call; RTLD_LOCAL keeps the
    // editor's symbols out of the lookup for libraries loaded afterwards.
    void* library = dlopen(VORNAK_LV2_BUNDLE_PATH "/vornak_ui.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::printf("FAILED: dlopen: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    const LV2UI_Descriptor* descriptor = entry ? entry(0) : nullptr;
    check(descriptor && std::string(descriptor->URI) == VORNAK_LV2_URI "#ui",
          "lv2ui_descriptor(0) describes the editor");
    // Hosts count the index up until they get null, so index 1 must end the list.
    check(entry && !entry(1), "lv2ui_descriptor(1) answers null");
    if (!descriptor) return 1;
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    check(idle && idle->idle, "the editor offers ui:idleInterface");

    const int width = 778, height = 167;
    const Window parent = makeHostWindow(display, width, height);

    LV2_URID_Map map{nullptr, mapUri};
    LV2UI_Touch touch{nullptr, [](LV2UI_Feature_Handle, uint32_t port, bool grabbed) {
                          host.touches.emplace_back(port, grabbed);
                      }};
    LV2UI_Resize resize{nullptr, [](LV2UI_Feature_Handle, int w, int h) {
                            host.resizedWidth = w;
                            host.resizedHeight = h;
                            return 0;
                        }};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    // The window's number itself travels as the data pointer; it does not point to a Window.
    const LV2_Feature parentFeature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
    const LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature* features[] = {&mapFeature, &parentFeature, &touchFeature, &resizeFeature,
                                     nullptr};
    // URI mapping is still offered, so the refusal comes from the missing parent. The next check
    // gives all features and only changes the plug-in's URI.
    const LV2_Feature* withoutParent[] = {&mapFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    check(!descriptor->instantiate(descriptor, VORNAK_LV2_URI, VORNAK_LV2_BUNDLE_PATH "/",
                                   writePort, nullptr, &widget, withoutParent),
          "without ui:parent the editor is refused");
    check(!descriptor->instantiate(descriptor, "urn:another-plugin", VORNAK_LV2_BUNDLE_PATH "/",
                                   writePort, nullptr, &widget, features),
          "for another plug-in the editor is refused");
    LV2UI_Handle ui =
        descriptor->instantiate(descriptor, VORNAK_LV2_URI, VORNAK_LV2_BUNDLE_PATH "/", writePort,
                                nullptr, &widget, features);
    check(ui != nullptr, "the editor opens in the host's window");
    if (!ui) return 1;
    // The editor gets its turn to handle events and draw through idle, so the test waits with this
    // and not with a plain sleep.
    auto idleUi = [&](int milliseconds) {
        idleFor(display, milliseconds, [&] { idle->idle(ui); });
    };
    idleUi(300);
    const Window child = onlyChild(display, parent);
    // The widget pointer carries the window's number too. The test for 0 matters: with no window
    // and a null widget both sides would be 0 and compare equal.
    check(child != 0 && (Window)(uintptr_t)widget == child,
          "the widget is the editor's window inside the host's");
    check(host.resizedWidth == width && host.resizedHeight == height,
          "ui:resize told the host 778 x 167");
    Lv2Urids urids{};
    // The same map the editor was given, so the numbers match those in the atoms it writes.
    mapLv2Urids(&map, urids);
    // Each event on the control port overwrites the verdict, so the last one has to be the state
    // request.
    bool asked = false;
    for (const Write& write : host.writes)
        if (write.port == kPortControl && write.format == urids.atomEventTransfer)
            asked = readLv2Message(reinterpret_cast<const LV2_Atom*>(write.bytes.data()),
                                   write.bytes.size(), urids)
                        .kind == Lv2Message::Kind::stateRequest;
    check(asked, "opening asks the DSP for its state (control port, atom:eventTransfer)");

    // The same face from the VST 2.4 build's editor, drawn in memory.
    auto reference = std::make_unique<ReferenceFace>();
    // Compares the window with whatever the reference editor draws now. A step that changes the
    // editor must make the same change to the reference before calling this.
    auto compare = [&](const std::string& what, const std::string& file) {
        const int differences =
            shownDifferences(display, child, reference->draw(), dir + "/" + file);
        check(differences == 0, what + " (" + std::to_string(differences) + " pixels differ)");
    };
    compare("the window shows the VST 2.4 editor's face", "lv2_editor_screenshot.png");

    // Cutoff knob: press at its centre, drag 60 pixels up (+0.3), release.
    host.writes.clear();
    const float before = factoryBank[0].values[kParamCutoff];
    // From y = 44 to -16 are the 60 pixels, so the drag ends above the window's top edge.
    dragUp(display, child, 187, 44, 40, -16, 8);
    idleUi(200);
    // Several values may be written during the drag and the last one counts. -1 is no parameter
    // value, so a drag without any write fails the check below.
    float written = -1;
    for (const Write& write : host.writes)
        if (write.port == kParamCutoff && write.format == 0) written = floatOf(write);
    std::printf("cutoff %g -> %g\n", (double)before, (double)written);
    // 0.3 over 60 pixels is 0.005 per pixel, so the tolerance of 0.02 allows for 4 pixels.
    check(std::fabs(written - (before + 0.3f)) < 0.02f,
          "the drag wrote the new Cutoff to its port");
    // The list has not been cleared since the start, so opening the editor must not have reported
    // a touch either.
    check(host.touches.size() == 2 && host.touches[0] == std::make_pair(1u, true) &&
              host.touches[1] == std::make_pair(1u, false),
          "the drag was one ui:touch gesture on the Cutoff port");

    // The host moves the port back: the knob follows.
    const float value = 0.1f;
    // Format 0 with the size of a float, the form in which a host reports a control port's value.
    descriptor->port_event(ui, kParamCutoff, sizeof value, 0, &value);
    reference->audio().setParameter(kParamCutoff, value);
    idleUi(100);
    compare("a port event moved the Cutoff knob", "lv2_editor_port_event.png");

    // The DSP reports program 7 (a MIDI program change): menu and controls follow.
    std::vector<uint8_t> buffer(4096);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
    float values[kParamCount];
    for (int i = 0; i < kParamCount; ++i) values[i] = factoryBank[7].values[i];
    forgeValuesMessage(forge, urids, 7, values);
    const auto* atom = reinterpret_cast<const LV2_Atom*>(buffer.data());
    // The size covers the atom's header as well as its body, and the format says that an atom is
    // passed and not a float.
    descriptor->port_event(ui, kPortNotify, (uint32_t)lv2_atom_total_size(atom),
                           urids.atomEventTransfer, atom);
    reference->audio().setProgram(7);
    idleUi(100);
    compare("the DSP's news selected program 7 in the editor", "lv2_editor_program.png");

    // The program-up button: a SelectProgram message, then the port writes.
    host.writes.clear();
    click(display, child, 431, 103);
    idleUi(100);
    int selected = -1;
    size_t portWrites = 0;
    for (const Write& write : host.writes) {
        if (write.port == kPortControl) {
            const Lv2Message message = readLv2Message(
                reinterpret_cast<const LV2_Atom*>(write.bytes.data()), write.bytes.size(), urids);
            // A selection counts only if no parameter was written before it; otherwise selected
            // stays -1 and the check fails. The order matters because the plug-in puts port values
            // into the program it is on: values sent first would land in program 7.
            if (message.kind == Lv2Message::Kind::selectProgram && portWrites == 0)
                selected = message.program;
        } else if (write.port < (uint32_t)kParamCount) {
            ++portWrites;
        }
    }
    std::printf("program button: selected %d, %zu port writes\n", selected, portWrites);
    check(selected == 8 && portWrites == (size_t)kParamCount,
          "the program-up button selects program 8, then writes its values to the ports");
    reference.reset();

    descriptor->cleanup(ui);
    XSync(display, False);
    // The parent has to be empty again, so that onlyChild finds the next editor's window in the
    // loop below.
    check(onlyChild(display, parent) == 0, "cleanup removed the editor's window");

    // The host's ui:scaleFactor: 2 is drawn at twice the size, a factor the
    // editor has no artwork for stays at 1.
    for (const auto& [factor, wantedWidth, wantedHeight] :
         {std::tuple{2.0f, 1556, 334}, std::tuple{1.25f, width, height}}) {
        const LV2_URID floatType = map.map(map.handle, LV2_ATOM__Float);
        // The zeroed last entry ends the list. The value is passed by address, so factor has to
        // live until instantiate has returned.
        const LV2_Options_Option options[] = {
            {LV2_OPTIONS_INSTANCE, 0, map.map(map.handle, LV2_UI__scaleFactor), sizeof(float),
             floatType, &factor},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature optionsFeature{LV2_OPTIONS__options,
                                         const_cast<LV2_Options_Option*>(options)};
        // ui:touch is left out here, so the editor must also open in a host that does not offer
        // it.
        const LV2_Feature* scaled[] = {&mapFeature, &parentFeature, &resizeFeature, &optionsFeature,
                                       nullptr};
        // Sizes from the previous editor must not count for one that never calls ui:resize.
        host.resizedWidth = host.resizedHeight = 0;
        LV2UI_Handle scaledUi =
            descriptor->instantiate(descriptor, VORNAK_LV2_URI, VORNAK_LV2_BUNDLE_PATH "/",
                                    writePort, nullptr, &widget, scaled);
        if (scaledUi) idleFor(display, 100, [&] { idle->idle(scaledUi); });
        int shownWidth = 0, shownHeight = 0;
        // Asks the X server for the real size, as the request through ui:resize alone does not
        // show that the window has it.
        const bool sized =
            windowSize(display, onlyChild(display, parent), shownWidth, shownHeight) &&
            shownWidth == wantedWidth && shownHeight == wantedHeight;
        check(scaledUi && host.resizedWidth == wantedWidth && host.resizedHeight == wantedHeight &&
                  sized,
              "at ui:scaleFactor " + std::to_string(factor) + " the editor is " +
                  std::to_string(wantedWidth) + " x " + std::to_string(wantedHeight));
        // Closed in every round, so the parent never holds two editors at once.
        if (scaledUi) descriptor->cleanup(scaledUi);
    }

    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    return check.exitCode();
}
