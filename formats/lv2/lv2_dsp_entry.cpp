// The DSP binary's one exported symbol: lv2_descriptor, describing the
// plug-in whose URI is the build setting VORNAK_LV2_URI. The state
// interface is the only extension data.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>

#include "formats/lv2/lv2_effect.h"
#include "formats/lv2/lv2_uris.h"

namespace {

// The handle is the pointer instantiate returned, so each call reaches its own instance.
Lv2Effect* effectOf(LV2_Handle instance) {
    return static_cast<Lv2Effect*>(instance);
}

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
    // A null handle would tell the host that the instance could not be made.
    return Lv2Effect::create(rate, features);
}

void connectPort(LV2_Handle instance, uint32_t port, void* data) {
    effectOf(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance) {
    effectOf(instance)->activate();
}

void run(LV2_Handle instance, uint32_t frames) {
    effectOf(instance)->run(frames);
}

// Nothing is released here; the instance lives until cleanup.
void deactivate(LV2_Handle) {}

void cleanup(LV2_Handle instance) {
    delete effectOf(instance);
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      uint32_t, const LV2_Feature* const*) {
    return effectOf(instance)->save(store, handle);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
    return effectOf(instance)->restore(retrieve, handle);
}

// Positional: LV2 expects save first, then restore.
const LV2_State_Interface stateInterface = {save, restore};

const void* extensionData(const char* uri) {
    // URIs are compared as text, since the host passes its own copy. The returned struct is
    // static, so the pointer stays valid while the library is loaded.
    if (uri && std::strcmp(uri, LV2_STATE__interface) == 0) return &stateInterface;
    return nullptr;
}

// The fields follow LV2_Descriptor's order, so an entry out of place could put a function in the
// wrong slot.
const LV2_Descriptor descriptor = {VORNAK_LV2_URI, instantiate, connectPort,  activate, run,
                                   deactivate,     cleanup,     extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // Hosts count up from 0 until they get null, so index 1 ends the list after one plug-in.
    return index == 0 ? &descriptor : nullptr;
}
