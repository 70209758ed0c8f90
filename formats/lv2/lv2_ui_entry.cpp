// The editor binary's one exported symbol: lv2ui_descriptor, describing the
// editor of the plug-in (VORNAK_LV2_UI_URI), with the idle interface as its
// extension data.
#include <lv2/ui/ui.h>

#include <cstring>

#include "formats/lv2/lv2_ui.h"
#include "formats/lv2/lv2_uris.h"

namespace {

// The handle is the very Lv2Ui pointer that instantiate returned as void*, so casting back to that
// same type is valid.
Lv2Ui* uiOf(LV2UI_Handle handle) {
    return static_cast<Lv2Ui*>(handle);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    // Null means failure to the host, here as when create itself gives up.
    if (!pluginUri || std::strcmp(pluginUri, VORNAK_LV2_URI) != 0) return nullptr;
    return Lv2Ui::create(write, controller, features, widget);
}

void cleanup(LV2UI_Handle handle) {
    delete uiOf(handle);
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
    uiOf(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) {
    return uiOf(handle)->idle();
}

const LV2UI_Idle_Interface idleInterface = {idle};

const void* extensionData(const char* uri) {
    // Strings are compared by content, since the host's uri comes from another binary and has its
    // own address.
    if (uri && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

const LV2UI_Descriptor descriptor = {VORNAK_LV2_UI_URI, instantiate, cleanup, portEvent,
                                     extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    // A host counts index up from 0 until it gets null, so the answer for index 1 ends its search.
    return index == 0 ? &descriptor : nullptr;
}
