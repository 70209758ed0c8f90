/*
 * Maps a plug-in binary and looks up its VST 2.4 entry, so a caller gets either an object whose
 * entry is set or null with a reason.
 */
#include "host/plugin_library.h"

#include <utility>

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path,
                                                   const std::string& entryName,
                                                   std::string& error) {
    std::unique_ptr<SharedLibrary> binary = SharedLibrary::open(path, error);
    if (!binary) return nullptr;
    std::unique_ptr<PluginLibrary> library(new PluginLibrary);
    library->binary = std::move(binary);

    // Stores the entry and its name only when the symbol exists, so a miss leaves both unset for
    // the next try.
    auto tryName = [&](const char* name) {
        void* symbol = library->binary->symbol(name);
        if (!symbol) return false;
        library->entryProc = (EntryProc)(void (*)(void))symbol;
        library->foundName = name;
        return true;
    };
    // A given name is tried alone, without falling back to the usual two.
    if (!entryName.empty()) {
        if (!tryName(entryName.c_str())) {
            error = "'" + path + "' exports no entry named '" + entryName + "'";
            return nullptr;
        }
    } else if (!tryName("VSTPluginMain") && !tryName("main")) {
        error = "'" + path + "' exports neither VSTPluginMain nor main: not a VST 2.4 plug-in";
        return nullptr;
    }
    return library;
}

PluginLibrary::~PluginLibrary() = default;
