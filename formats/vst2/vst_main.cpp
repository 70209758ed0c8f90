// The library's exported entry point, under both names hosts look for.
// Linux exports them with default visibility (everything else is hidden);
// Windows exports them through vornak.def.
#include "formats/vst2/plugin_entry.h"

#ifdef _WIN32
#define VORNAK_EXPORT
#else
#define VORNAK_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VORNAK_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    return pluginMain(audioMaster);
}

#ifndef _WIN32
// Old hosts look for "main"; the assembler label gives the same entry that
// name without declaring a C++ main function.
extern "C" VORNAK_EXPORT AEffect* vstMainAlias(audioMasterCallback audioMaster) __asm__("main");
extern "C" AEffect* vstMainAlias(audioMasterCallback audioMaster) {
    return pluginMain(audioMaster);
}
#endif
