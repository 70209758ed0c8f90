// One CLAP binary mapped into the process (a SharedLibrary) with its entry
// initialised. The entry's deinit runs and the binary is released when the
// object goes, so every plug-in created through it must be destroyed first.
#pragma once

#include <memory>
#include <string>

#include "formats/clap/interface/clap_core.h"
#include "host/shared_library.h"

class ClapModule {
public:
    // Loads path, finds clap_entry, checks its version and calls its init
    // with path. Null, with the reason in error, on any failure.
    static std::unique_ptr<ClapModule> open(const std::string& path, std::string& error);

    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap::PluginEntry& entry() const { return *entryRecord; }
    // The plug-in factory, or null when the binary has none.
    const clap::PluginFactory* pluginFactory() const;
    // The factory of the given id, or null when the binary has none.
    const void* factory(const char* factoryId) const;
    const std::string& path() const { return binary->path(); }

private:
    ClapModule() = default;

    std::unique_ptr<SharedLibrary> binary;
    const clap::PluginEntry* entryRecord = nullptr;
    bool initialised = false;
};
