// The one symbol the binary exports: the CLAP entry record.
#include "formats/clap/clap_factory.h"

#ifdef _WIN32
#define VORNAK_CLAP_EXPORT __declspec(dllexport)
#else
#define VORNAK_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace {

bool entryInitCall(const char* pluginPath) {
    return clapface::entryInit(pluginPath);
}
void entryDeinitCall() {
    clapface::entryDeinit();
}
const void* entryFactoryCall(const char* factoryId) {
    return clapface::entryGetFactory(factoryId);
}

}  // namespace

// The export attribute stands on this declaration, and the definition below takes it over. C
// linkage lets a host look the symbol up by its plain name, clap_entry, once the binary is loaded.
extern "C" VORNAK_CLAP_EXPORT const clap::PluginEntry clap_entry;
extern "C" const clap::PluginEntry clap_entry = {
    clap::kVersion,
    entryInitCall,
    entryDeinitCall,
    entryFactoryCall,
};
