// What every fuzz target needs of a host: a callback that answers as a
// VST 2.4 host and nothing else, and a fresh effect instance.
#pragma once

#include <memory>

#include "formats/vst2/mx_audio.h"

inline VstIntPtr fuzzHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

inline std::unique_ptr<MxAudio> makeFuzzEffect() {
    return std::make_unique<MxAudio>(fuzzHostCallback);
}
