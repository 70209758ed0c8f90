/*
 * Takes a binary through mapping, entry lookup, version check and init in that order; a step that
 * fails returns null, and destroying the half-built module undoes only what was reached.
 */
#include "host/clap/clap_module.h"

#include <utility>

std::unique_ptr<ClapModule> ClapModule::open(const std::string& path, std::string& error) {
    std::unique_ptr<SharedLibrary> binary = SharedLibrary::open(path, error);
    if (!binary) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ClapModule> module(new ClapModule);
    module->binary = std::move(binary);
    // The entry is a data export: its address is the record.
    module->entryRecord =
        static_cast<const clap::PluginEntry*>(module->binary->symbol(clap::kEntrySymbol));
    const clap::PluginEntry* entry = module->entryRecord;
    if (!entry) {
        error = "'" + path + "' exports no clap_entry: not a CLAP plug-in";
        return nullptr;
    }
    // All three pointers are tested before init runs, because the destructor and factory() later
    // call theirs without a test.
    if (!clap::versionIsCompatible(entry->clapVersion) || !entry->init || !entry->deinit ||
        !entry->getFactory) {
        error = "'" + path + "' has a CLAP entry of version " +
                std::to_string(entry->clapVersion.major) + "." +
                std::to_string(entry->clapVersion.minor) + " or without its functions";
        return nullptr;
    }
    if (!entry->init(path.c_str())) {
        error = "'" + path + "': the CLAP entry's init failed";
        return nullptr;
    }
    // Set only after init succeeded: a module given up earlier may have a null record, and its
    // destructor must then skip deinit.
    module->initialised = true;
    return module;
}

ClapModule::~ClapModule() {
    // Before the binary goes (the member is released after this body).
    if (initialised) entryRecord->deinit();
}

const clap::PluginFactory* ClapModule::pluginFactory() const {
    return static_cast<const clap::PluginFactory*>(factory(clap::kPluginFactoryId));
}

const void* ClapModule::factory(const char* factoryId) const {
    return entryRecord->getFactory(factoryId);
}
