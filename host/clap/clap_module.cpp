#include "host/clap/clap_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#ifdef _WIN32

std::string lastSystemError() {
    return "error " + std::to_string(GetLastError());
}

void* openBinary(const std::string& path, std::string& error) {
    // No message box for a missing or broken file: a test must not wait for
    // a click.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    HMODULE module = nullptr;
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                               (int)path.size(), nullptr, 0);
    if (wideLength > 0) {
        std::wstring wide((size_t)wideLength, L'\0');
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), (int)path.size(),
                            wide.data(), wideLength);
        module = LoadLibraryW(wide.c_str());
    } else {
        module = LoadLibraryA(path.c_str());
    }
    if (!module) error = lastSystemError();
    SetThreadErrorMode(previousMode, nullptr);
    return (void*)module;
}

void closeBinary(void* handle) {
    FreeLibrary((HMODULE)handle);
}

// The entry is a data export: GetProcAddress answers its address.
const void* findEntry(void* handle) {
    FARPROC proc = GetProcAddress((HMODULE)handle, clap::kEntrySymbol);
    return proc ? (const void*)(void (*)(void))proc : nullptr;
}

#else

void* openBinary(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "dlopen failed";
    }
    return handle;
}

void closeBinary(void* handle) {
    dlclose(handle);
}

// Only an entry defined in the binary itself counts, not one of a library
// it depends on.
const void* findEntry(void* handle) {
    dlerror();
    void* symbol = dlsym(handle, clap::kEntrySymbol);
    if (!symbol) return nullptr;
    Dl_info info{};
    if (!dladdr(symbol, &info) || !info.dli_fname) return nullptr;
    void* owner = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!owner) return nullptr;
    dlclose(owner);
    return owner == handle ? symbol : nullptr;
}

#endif

}  // namespace

std::unique_ptr<ClapModule> ClapModule::open(const std::string& path, std::string& error) {
    std::string reason;
    void* handle = openBinary(path, reason);
    if (!handle) {
        error = "cannot load '" + path + "': " + reason;
        return nullptr;
    }
    std::unique_ptr<ClapModule> module(new ClapModule);
    module->handle = handle;
    module->modulePath = path;
    module->entryRecord = static_cast<const clap::PluginEntry*>(findEntry(handle));
    const clap::PluginEntry* entry = module->entryRecord;
    if (!entry) {
        error = "'" + path + "' exports no clap_entry: not a CLAP plug-in";
        return nullptr;
    }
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
    module->initialised = true;
    return module;
}

ClapModule::~ClapModule() {
    if (initialised) entryRecord->deinit();
    if (handle) closeBinary(handle);
}

const clap::PluginFactory* ClapModule::pluginFactory() const {
    return static_cast<const clap::PluginFactory*>(entryRecord->getFactory(clap::kPluginFactoryId));
}
