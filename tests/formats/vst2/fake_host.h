// A host callback that records every call, and a helper that builds an
// effect instance wired to it.
#pragma once

#include <memory>
#include <vector>

#include "formats/vst2/mx_audio.h"

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

// The calls the fake host received, oldest first, and what it answers to
// audioMasterVersion.
struct FakeHost {
    static std::vector<HostCall> calls;
    static VstIntPtr versionAnswer;
    static void reset();
    static int count(VstInt32 opcode);
};

VstIntPtr fakeHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                           void* ptr, float opt);

// The instance is over a megabyte: always on the heap.
std::unique_ptr<MxAudio> makeEffect();
