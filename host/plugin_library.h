// One plug-in binary mapped into the process (a SharedLibrary), and its
// VST 2.4 entry point. The binary stays loaded for as long as the object
// lives, so instances created through the entry must be closed before it
// goes.
#pragma once

#include <memory>
#include <string>

#include "formats/vst2/interface/aeffect.h"
#include "host/shared_library.h"

class PluginLibrary {
public:
    using EntryProc = AEffect* (*)(audioMasterCallback);

    // Loads the binary at path and finds its entry: entryName when given,
    // otherwise "VSTPluginMain" and then the old name "main". On failure
    // answers null and says why in error. On Linux a path without a slash is
    // looked up by the dynamic linker's rules, not in the current folder; on
    // Windows a bare name is found beside the program first.
    static std::unique_ptr<PluginLibrary> open(const std::string& path,
                                               const std::string& entryName, std::string& error);

    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    EntryProc entry() const { return entryProc; }
    // The exported name the entry was found under.
    const std::string& entryName() const { return foundName; }
    const std::string& path() const { return binary->path(); }

private:
    PluginLibrary() = default;

    std::unique_ptr<SharedLibrary> binary;
    EntryProc entryProc = nullptr;
    std::string foundName;
};
