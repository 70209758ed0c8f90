#include "formats/vst2/plugin_entry.h"

#include <new>

#include "formats/vst2/mx_audio.h"

MxAudio* createEffectInstance(audioMasterCallback audioMaster) {
    // No exception may cross the host boundary: an allocation that fails
    // anywhere in the instance (its programs, its stage) gives null.
    try {
        return new MxAudio(audioMaster);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

AEffect* pluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    MxAudio* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
}
