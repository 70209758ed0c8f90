#include "host/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#ifdef _WIN32

std::string lastSystemError() {
    DWORD code = GetLastError();
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text - 1, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) text[--length] = 0;
    return "error " + std::to_string(code) + (length > 0 ? ": " + std::string(text) : "");
}

void* openBinary(const std::string& path, std::string& error) {
    // No message box for a missing or broken file: a test run must not wait
    // for a click.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // A path that is valid UTF-8 (every ASCII one is) is loaded by its
    // UTF-16 form, so that any file name works; anything else is taken in
    // the code page, as before.
    HMODULE module = nullptr;
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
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

void* findSymbol(void* handle, const char* name) {
    // GetProcAddress looks only at the module's own export table, and
    // answers a data export's address as well as a function's.
    FARPROC proc = GetProcAddress((HMODULE)handle, name);
    return proc ? (void*)(void (*)(void))proc : nullptr;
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

// dlsym on a handle also searches the binary's dependencies: a symbol only
// counts when the object that defines it is the binary itself.
void* findSymbol(void* handle, const char* name) {
    dlerror();
    void* symbol = dlsym(handle, name);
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

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& path, std::string& error) {
    std::string reason;
    void* handle = openBinary(path, reason);
    if (!handle) {
        error = "cannot load '" + path + "': " + reason;
        return nullptr;
    }
    std::unique_ptr<SharedLibrary> library(new SharedLibrary);
    library->handle = handle;
    library->libraryPath = path;
    return library;
}

SharedLibrary::~SharedLibrary() {
    if (handle) closeBinary(handle);
}

void* SharedLibrary::symbol(const char* name) const {
    return findSymbol(handle, name);
}
