// One binary mapped into the process: dlopen on Linux, LoadLibraryW on
// Windows (the path in UTF-8). The binary stays loaded for as long as the
// object lives. The VST 2.4, VST3 and CLAP loaders find their entries
// through it.
#pragma once

#include <memory>
#include <string>

class SharedLibrary {
public:
    // Loads the binary at path. On failure answers null with
    // "cannot load '<path>': <reason>" in error. On Linux a path without a
    // slash is looked up by the dynamic linker's rules, not in the current
    // folder; on Windows a bare name is found beside the program first.
    static std::unique_ptr<SharedLibrary> open(const std::string& path, std::string& error);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of the export name when the binary itself defines it (not
    // a library it depends on), otherwise null: a binary without the entry
    // is not handed some other object's.
    void* symbol(const char* name) const;
    const std::string& path() const { return libraryPath; }
    // The dlopen handle or HMODULE, for an entry that takes it.
    void* nativeHandle() const { return handle; }

private:
    SharedLibrary() = default;

    void* handle = nullptr;  // dlopen handle or HMODULE
    std::string libraryPath;
};
