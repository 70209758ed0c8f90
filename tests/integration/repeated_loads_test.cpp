// Each plug-in binary loaded, used and unloaded again and again in one
// process, as hosts that scan, or open and close sessions, do: every round
// must hand back all it took. A round opens an instance, reads what a
// scanning host reads, selects a program, streams one block with MIDI and
// closes it, then unloads the binary; the process must be left as it was.
//
// On Windows the process has a fixed number of thread-local slots (about
// a thousand), so a binary that keeps one per load brings down its host
// after that many rounds; a kept allocation adds up the same way. Counting
// what a few rounds keep finds either one without running the thousand
// rounds (under wine a round takes tens of milliseconds, most of it the
// loader's); VORNAK_RELOAD_ROUNDS=<n> runs n rounds instead.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#ifdef _WIN32
#include <malloc.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/lv2/lv2_ports.h"
#include "host/plugin_formats.h"

namespace {

constexpr int kDefaultRounds = 8;
constexpr int kWarmUpRounds = 2;  // the host's and the C run-time's first-use work
constexpr int kBlock = 64;
// What a round may leave on the heap on average: the loader's own
// bookkeeping (under wine about 40 bytes per load of an empty DLL), far
// below the run-time's exception pool of about 73 kB.
constexpr long long kHeapSlackPerRound = 1024;

int roundsToRun() {
    const char* chosen = std::getenv("VORNAK_RELOAD_ROUNDS");
    const int rounds = chosen ? std::atoi(chosen) : 0;
    return rounds > 0 ? rounds : kDefaultRounds;
}

// What the process holds that a loaded binary can take and fail to give
// back.
struct ProcessHoldings {
    long long heapBytes = 0;
    int freeThreadLocalSlots = 0;  // Windows only
};

ProcessHoldings holdings() {
    ProcessHoldings now;
#ifdef _WIN32
    // The C run-time's heap (the DLLs and this program share msvcrt's).
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) now.heapBytes += (long long)entry._size;
    // Every free slot taken, counted and given back.
    std::array<DWORD, 2048> slots{};
    int taken = 0;
    while (taken < (int)slots.size() && (slots[(size_t)taken] = TlsAlloc()) != TLS_OUT_OF_INDEXES)
        ++taken;
    for (int i = 0; i < taken; ++i) TlsFree(slots[(size_t)i]);
    now.freeThreadLocalSlots = taken;
#else
    now.heapBytes = (long long)mallinfo2().uordblks;
#endif
    return now;
}

// Whether the binary is still mapped into the process.
bool stillLoaded(const char* path) {
#ifdef _WIN32
    return GetModuleHandleA(path) != nullptr;
#else
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
#endif
}

#ifndef _WIN32
// The paths of the objects mapped into the process.
std::set<std::string> loadedObjects() {
    std::set<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}
#endif

// A host's process has the system's libraries loaded long before it loads
// a plug-in (X11, D-Bus, ...), so unloading the plug-in leaves them in
// place. Here nothing else holds them: each round would load and unload
// them anew, and glibc keeps about 1.3 kB of its own for every fresh load
// of a library, which is not the plug-in's. So the libraries the binary
// brings with it are loaded once and kept, as in a host; the binary itself
// still comes and goes each round.
void keepLibrariesTheBinaryNeeds(const char* path) {
#ifndef _WIN32
    const std::set<std::string> before = loadedObjects();
    void* binary = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!binary) return;
    for (const std::string& object : loadedObjects())
        if (!before.count(object) && object.find(path) == std::string::npos &&
            std::string(path).find(object) == std::string::npos)
            dlopen(object.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the whole run
    dlclose(binary);
#else
    (void)path;  // the system DLLs a plug-in uses stay loaded in every process
#endif
}

class Library {
public:
    explicit Library(const char* path) {
#ifdef _WIN32
        handle = LoadLibraryA(path);
#else
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~Library() {
        if (!handle) return;
#ifdef _WIN32
        FreeLibrary(static_cast<HMODULE>(handle));
#else
        dlclose(handle);
#endif
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    template <typename Function>
    Function entry(const char* name) const {
        if (!handle) return nullptr;
#ifdef _WIN32
        return reinterpret_cast<Function>(
            reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
#else
        return reinterpret_cast<Function>(dlsym(handle, name));
#endif
    }

private:
    void* handle = nullptr;
};

// A round through the host library (VST 2.4, VST3, CLAP): all a scan reads,
// then one block (of a program where the format has programs) with a
// controller and a program change. Empty when it went through, else what failed.
std::string hostRound(const char* path, int round) {
    std::string error;
    std::unique_ptr<PluginInstance> plugin = openPluginInstance(path, error);
    if (!plugin) return error;
    plugin->describe(false);
    for (int i = 0; i < plugin->numParameters(); ++i) {
        plugin->parameterName(i);
        plugin->parameterLabel(i);
        plugin->parameterDisplay(i);
    }
    const int programs = (int)plugin->programNames().size();
    if (programs > 0) plugin->selectProgram(round % programs);
    plugin->setParameter(0, 0.3f);
    plugin->start(48000.0f, kBlock);
    std::vector<float> left(kBlock, 0.25f), right(kBlock, -0.25f);
    const float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {left.data(), right.data()};
    const InstanceMidi midi[] = {{3, 0xB0, 74, 90}, {40, 0xC0, (uint8_t)(round % 100), 0}};
    const bool processed = plugin->process(inputs, outputs, kBlock, midi);
    plugin->stop();
    return processed ? "" : "the block was not processed";
}

class UriTable {
public:
    UriTable() {
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
            auto& table = static_cast<UriTable*>(handle)->ids;
            return table.try_emplace(uri, (LV2_URID)table.size() + 1).first->second;
        };
    }
    LV2_URID_Map map{};

private:
    std::unordered_map<std::string, LV2_URID> ids;
};

// The LV2 DSP binary as a host without lilv drives it: the program's
// controller and a program change on the control port, one block.
std::string lv2DspRound(const char* path, int round) {
    const Library library(path);
    auto descriptorOf = library.entry<LV2_Descriptor_Function>("lv2_descriptor");
    const LV2_Descriptor* descriptor = descriptorOf ? descriptorOf(0) : nullptr;
    if (!descriptor) return "no lv2_descriptor";
    UriTable uris;
    const LV2_Feature mapFeature{LV2_URID__map, &uris.map};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LV2_Handle instance = descriptor->instantiate(descriptor, 48000.0, "", features);
    if (!instance) return "not instantiated";
    std::array<float, kPortCount> ports{};
    std::vector<float> left(kBlock, 0.25f), right(kBlock, -0.25f);
    std::vector<uint64_t> control(512), notify(512);
    for (uint32_t i = 0; i < kPortCount; ++i) descriptor->connect_port(instance, i, &ports[i]);
    descriptor->connect_port(instance, kPortInLeft, left.data());
    descriptor->connect_port(instance, kPortInRight, right.data());
    descriptor->connect_port(instance, kPortOutLeft, left.data());
    descriptor->connect_port(instance, kPortOutRight, right.data());
    descriptor->connect_port(instance, kPortControl, control.data());
    descriptor->connect_port(instance, kPortNotify, notify.data());
    descriptor->activate(instance);

    const LV2_URID midiEvent =
        uris.map.map(uris.map.handle, "http://lv2plug.in/ns/ext/midi#MidiEvent");
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &uris.map);
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(control.data()),
                              control.size() * sizeof(uint64_t));
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_sequence_head(&forge, &frame, 0);
    const uint8_t messages[2][3] = {{0xB0, 74, 90}, {0xC0, (uint8_t)(round % 100), 0}};
    for (int m = 0; m < 2; ++m) {
        lv2_atom_forge_frame_time(&forge, 3 + 30 * m);
        lv2_atom_forge_atom(&forge, 3, midiEvent);
        lv2_atom_forge_write(&forge, messages[m], 3);
    }
    lv2_atom_forge_pop(&forge, &frame);
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(notify.data());
    sequence->atom.size = (uint32_t)(notify.size() * sizeof(uint64_t) - sizeof(LV2_Atom));
    descriptor->run(instance, kBlock);
    descriptor->deactivate(instance);
    descriptor->cleanup(instance);
    return "";
}

// The LV2 editor binary as a host meets it: its descriptor, and an
// instantiation without a parent window (refused).
std::string lv2UiRound(const char* path, int) {
    const Library library(path);
    auto descriptorOf = library.entry<LV2UI_DescriptorFunction>("lv2ui_descriptor");
    const LV2UI_Descriptor* descriptor = descriptorOf ? descriptorOf(0) : nullptr;
    if (!descriptor) return "no lv2ui_descriptor";
    UriTable uris;
    const LV2_Feature mapFeature{LV2_URID__map, &uris.map};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = descriptor->instantiate(
        descriptor, VORNAK_LV2_URI, "",
        [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}, nullptr, &widget,
        features);
    if (ui) descriptor->cleanup(ui);
    return "";
}

struct Binary {
    const char* name;
    const char* path;    // what a round opens
    const char* mapped;  // the file that is mapped into the process
    std::string (*round)(const char* path, int round);
};

const Binary kBinaries[] = {
    {"Vst2", VORNAK_PLUGIN_PATH, VORNAK_PLUGIN_PATH, hostRound},
    {"Vst3", VORNAK_VST3_PATH, VORNAK_VST3_BINARY_PATH, hostRound},
    {"Clap", VORNAK_CLAP_PATH, VORNAK_CLAP_PATH, hostRound},
    {"Lv2Dsp", VORNAK_LV2_DSP_PATH, VORNAK_LV2_DSP_PATH, lv2DspRound},
    {"Lv2Ui", VORNAK_LV2_UI_PATH, VORNAK_LV2_UI_PATH, lv2UiRound},
};

void PrintTo(const Binary& binary, std::ostream* out) {
    *out << binary.name;
}

class RepeatedLoads : public testing::TestWithParam<Binary> {};

TEST_P(RepeatedLoads, EveryRoundGivesBackWhatItTook) {
    const Binary& binary = GetParam();
    keepLibrariesTheBinaryNeeds(binary.mapped);
    int round = 0;
    for (; round < kWarmUpRounds; ++round) ASSERT_EQ(binary.round(binary.path, round), "");
    const int rounds = roundsToRun();
    const ProcessHoldings before = holdings();
    for (int i = 0; i < rounds; ++i, ++round) {
        ASSERT_EQ(binary.round(binary.path, round), "") << "round " << round;
        ASSERT_FALSE(stillLoaded(binary.mapped)) << "still mapped after round " << round;
    }
    const ProcessHoldings after = holdings();
    EXPECT_EQ(after.freeThreadLocalSlots, before.freeThreadLocalSlots)
        << "thread-local slots kept by " << rounds << " rounds";
    EXPECT_LT(after.heapBytes - before.heapBytes, kHeapSlackPerRound * rounds)
        << "heap bytes kept by " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P(EachBinary, RepeatedLoads, testing::ValuesIn(kBinaries),
                         [](const testing::TestParamInfo<Binary>& binary) {
                             return std::string(binary.param.name);
                         });

}  // namespace
