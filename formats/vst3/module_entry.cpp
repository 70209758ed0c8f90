// The module's exported functions: the factory, and each platform's entry
// and exit calls (nothing to set up or tear down: every instance owns all
// it uses).
#include "formats/vst3/plugin_factory.h"

#define VORNAK_EXPORT extern "C" __attribute__((visibility("default")))

VORNAK_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() {
    return vornakFactory();
}

#ifdef _WIN32
VORNAK_EXPORT bool InitDll() {
    return true;
}
VORNAK_EXPORT bool ExitDll() {
    return true;
}
#else
VORNAK_EXPORT bool ModuleEntry(void*) {
    return true;
}
VORNAK_EXPORT bool ModuleExit() {
    return true;
}
#endif
