/*
 * Loads a VST3 binary, runs its entry call and obtains its plug-in factory, then undoes this in
 * reverse on destruction. open turns a bundle path into a binary path, maps the library, and looks
 * up each exported function by name. A failed step returns null and destroys the half-built
 * module, so the destructor copes with a missing library or factory.
 */
#include "host/vst3/vst3_module.h"

#include <cstring>
#include <filesystem>

namespace {

#ifdef _WIN32
constexpr char kArchitectureFolder[] = "x86_64-win";
constexpr char kBinarySuffix[] = ".vst3";
using EntryProc = bool (*)();
#else
constexpr char kArchitectureFolder[] = "x86_64-linux";
constexpr char kBinarySuffix[] = ".so";
using EntryProc = bool (*)(void*);
#endif
using ExitProc = bool (*)();

// Goes through char8_t so the bytes are read as UTF-8 on every platform; a plain char string would
// be read in the native narrow encoding on Windows.
std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

template <typename Proc>
Proc procOf(const SharedLibrary& library, const char* name) {
    Proc proc = nullptr;
    void* address = library.symbol(name);
    static_assert(sizeof proc == sizeof address);
    // Copies the bits because a cast from object to function pointer is only conditionally
    // supported; a null address gives a null proc, which callers test.
    std::memcpy(&proc, &address, sizeof proc);
    return proc;
}

}  // namespace

std::string Vst3Module::binaryInBundle(const std::string& path) {
    std::error_code failure;
    std::filesystem::path bundle = pathOf(path);
    // The error_code form does not throw; a failed lookup counts as no folder and returns path
    // unchanged.
    if (!std::filesystem::is_directory(bundle, failure)) return path;
    std::filesystem::path name = bundle.filename();
    // A trailing slash leaves filename empty: "/x/Gain.vst3/" takes "Gain.vst3" from the parent,
    // giving Contents/x86_64-linux/Gain.so on Linux.
    if (name.empty()) name = bundle.parent_path().filename();
    name.replace_extension(kBinarySuffix);
    return utf8Of(bundle / "Contents" / kArchitectureFolder / name);
}

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& path, std::string& error) {
    std::unique_ptr<Vst3Module> module(new Vst3Module());
    module->binary = binaryInBundle(path);
    module->library = SharedLibrary::open(module->binary, error);
    if (!module->library) return nullptr;
#ifdef _WIN32
    if (auto entry = procOf<EntryProc>(*module->library, "InitDll")) entry();
#else
    if (auto entry = procOf<EntryProc>(*module->library, "ModuleEntry")) {
        if (!entry(module->library->nativeHandle())) {
            error = module->binary + ": its ModuleEntry refused to start";
            return nullptr;
        }
    }
#endif
    auto getFactory = procOf<vst3::GetPluginFactoryProc>(*module->library, "GetPluginFactory");
    module->pluginFactory = getFactory ? getFactory() : nullptr;
    if (!module->pluginFactory) {
        error = module->binary + " is no VST3 module (no GetPluginFactory or no factory)";
        return nullptr;
    }
    return module;
}

// The exit call runs before the binary goes (the member is released after
// this body).
Vst3Module::~Vst3Module() {
    if (!library) return;
    // The factory's code lives in the library, so it is released before the exit call and the
    // unload.
    if (pluginFactory) pluginFactory->release();
#ifdef _WIN32
    if (auto exitProc = procOf<ExitProc>(*library, "ExitDll")) exitProc();
#else
    if (auto exitProc = procOf<ExitProc>(*library, "ModuleExit")) exitProc();
#endif
}
