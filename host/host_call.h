// One call a plug-in made to the host callback, as the host recorded it.
#pragma once

#include <string>

#include "formats/vst2/interface/aeffect.h"

struct HostCall {
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    float opt = 0;
    // The call came with a null AEffect*: the plug-in asked before it had a
    // record to show (the entry's audioMasterVersion does this).
    bool effectWasNull = false;
    bool hadPointer = false;
    // For audioMasterCanDo: the text asked about, at most 255 characters.
    std::string text;
    // What the host answered.
    VstIntPtr answer = 0;
};
