// What the library's exported entry answers a host: the checks and the
// creation of one effect instance.
#pragma once

#include "formats/vst2/interface/aeffect.h"

class MxAudio;

// Builds one instance, or answers null when it cannot be allocated.
MxAudio* createEffectInstance(audioMasterCallback audioMaster);

// The body of the exported VSTPluginMain: asks the host for its VST version
// (0 means it is no VST host and gets null), builds one instance and answers
// its AEffect record, or null.
AEffect* pluginMain(audioMasterCallback audioMaster);
