// One VST3 module mapped into the process (a SharedLibrary): a bundle
// folder (its binary in Contents/x86_64-linux/<name>.so or
// Contents/x86_64-win/<name>.vst3) or the binary itself. The module's entry call runs after loading
// and its exit call before unloading; instances made through the factory must be released before
// the module goes.
#pragma once

#include <memory>
#include <string>

#include "formats/vst3/interface/vst3_base.h"
#include "host/shared_library.h"

class Vst3Module {
public:
    // Null, with error saying why, when the binary cannot be loaded or has
    // no factory.
    static std::unique_ptr<Vst3Module> open(const std::string& path, std::string& error);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    vst3::IPluginFactory* factory() const { return pluginFactory; }
    const std::string& binaryPath() const { return binary; }

    // The binary inside a bundle folder for this platform (path itself when
    // it names no folder).
    static std::string binaryInBundle(const std::string& path);

private:
    Vst3Module() = default;

    std::unique_ptr<SharedLibrary> library;
    vst3::IPluginFactory* pluginFactory = nullptr;
    std::string binary;
};
