// The bundle's binaries loaded as a host without lilv loads them (the
// Windows build's DLLs under wine, the shared objects on Linux): the entry
// points, instantiate, connect, run, and the output bits against the VST 2.4
// build's for the same program, MIDI and blocks.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine_state.h"
#include "engine/factory_bank.h"
#include "formats/lv2/lv2_messages.h"
#include "formats/lv2/lv2_ports.h"
#include "host/plugin_formats.h"

namespace {

// One binary loaded for as long as the object lives. The effect's noise
// generator is one per loaded binary (dsp/random.h), so each render loads
// the binary afresh, as the VST 2.4 side's host does.
class Library {
public:
    // A failed load leaves the handle null, and symbol() then returns null, so the tests fail on
    // an assertion instead of a crash. RTLD_NOW makes an unresolved function fail here and not in
    // the middle of a render, and RTLD_LOCAL keeps the binary's symbols from serving libraries
    // loaded later.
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
    // A copy would hold the same handle and release it a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // The pointer returned is good only while this object lives, since the destructor may unmap
    // the code behind it.
    void* symbol(const char* name) const {
        if (!handle) return nullptr;
#ifdef _WIN32
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
        return dlsym(handle, name);
#endif
    }

private:
    void* handle = nullptr;
};

// The host's side of LV2's URI mapping: the same string gets the same number for as long as the
// table lives.
class UriTable {
public:
    UriTable() {
        // The C callback finds its table through this pointer, so a table must stay at the address
        // where it was built. A copy would still point to the original.
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
            auto* self = static_cast<UriTable*>(handle);
            const auto found = self->ids.find(uri);
            if (found != self->ids.end()) return found->second;
            // Numbers start at 1 because LV2 reserves 0 for "no URID". Entries are not removed, so
            // the size plus one is always unused: the first URI gets 1, the second 2.
            const auto id = (LV2_URID)self->ids.size() + 1;
            self->ids.emplace(uri, id);
            return id;
        };
    }
    LV2_URID_Map map{};

private:
    std::unordered_map<std::string, LV2_URID> ids;
};

// The frame counts from the start of the block, not of the render. Block 3, frame 200 is frame 3 *
// 256 + 200 = 968 overall.
struct Midi {
    int block;
    int32_t frame;
    uint8_t status, data1, data2;
};

constexpr int kBlock = 256;
constexpr int kBlocks = 10;

// Repeatable input: the same seed gives the same samples, so both renders hear identical sound.
// The seed wraps at 32 bits, and its top 24 bits, taken as signed, become a float exactly, from
// -0.5 to just under 0.5. Seed 1 steps to 1015568748, which shifts to 3967065 and gives about
// 0.236.
std::vector<float> noise(size_t count, uint32_t seed) {
    std::vector<float> samples(count);
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = (float)((int32_t)seed >> 8) / 16777216.0f;
    }
    return samples;
}

// Null if the binary did not load or lacks the entry point. The descriptor belongs to the binary,
// so the library must outlive its use.
const LV2_Descriptor* dspDescriptor(const Library& library) {
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(library.symbol("lv2_descriptor"));
    return entry ? entry(0) : nullptr;
}

// Both channels interleaved, through the LV2 binary: the program's values on
// the parameter ports (as its preset sets them), MIDI on the control port.
std::vector<float> renderLv2(int program, const std::vector<Midi>& midi) {
    // Declared first and so destroyed last: the plugin's code stays loaded until everything below
    // is done with it.
    const Library library(VORNAK_LV2_DSP_PATH);
    const LV2_Descriptor* descriptor = dspDescriptor(library);
    if (!descriptor) return {};
    UriTable uris;
    const LV2_Feature mapFeature{LV2_URID__map, &uris.map};
    // LV2 feature lists end with a null pointer. The table behind the map feature outlives the
    // instance, which may call it until cleanup.
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LV2_Handle instance = descriptor->instantiate(descriptor, 44100.0, "", features);
    if (!instance) return {};
    float ports[kPortCount] = {};
    for (int i = 0; i < kParamCount; ++i) ports[i] = factoryBank[program].values[i];
    // 64-bit elements give the 8-byte alignment that atoms need. Each buffer holds 8192 * 8 =
    // 65536 bytes.
    std::vector<uint64_t> control(8192), notify(8192);
    std::vector<float> left(kBlock), right(kBlock);
    // Every port first gets one float, which is right for the control ports. The audio and atom
    // ports are then connected again to real buffers. In the opposite order they would be left
    // with a single float, and run() would write past it.
    for (uint32_t i = 0; i < kPortCount; ++i) descriptor->connect_port(instance, i, &ports[i]);
    descriptor->connect_port(instance, kPortInLeft, left.data());
    descriptor->connect_port(instance, kPortInRight, right.data());
    // The outputs share the inputs' buffers, so the plugin processes in place. renderVst2 does the
    // same, which keeps the two renders comparable.
    descriptor->connect_port(instance, kPortOutLeft, left.data());
    descriptor->connect_port(instance, kPortOutRight, right.data());
    descriptor->connect_port(instance, kPortControl, control.data());
    descriptor->connect_port(instance, kPortNotify, notify.data());
    descriptor->activate(instance);
    const LV2_URID midiEvent =
        uris.map.map(uris.map.handle, "http://lv2plug.in/ns/ext/midi#MidiEvent");
    const std::vector<float> inLeft = noise(kBlock * kBlocks, 1),
                             inRight = noise(kBlock * kBlocks, 2);
    std::vector<float> out;
    for (int b = 0; b < kBlocks; ++b) {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, &uris.map);
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(control.data()),
                                  control.size() * 8);
        LV2_Atom_Forge_Frame frame;
        // The sequence is built afresh at the start of the buffer for each block. The unit 0 means
        // that event times are in frames.
        lv2_atom_forge_sequence_head(&forge, &frame, 0);
        for (const Midi& event : midi) {
            // Events go in as listed, so those of one block must be listed in ascending frame
            // order, as a sequence requires.
            if (event.block != b) continue;
            const uint8_t bytes[3] = {event.status, event.data1, event.data2};
            lv2_atom_forge_frame_time(&forge, event.frame);
            lv2_atom_forge_atom(&forge, 3, midiEvent);
            // The write also pads to 8 bytes: an event takes 8 for its time, 8 for the atom header
            // and 3 padded to 8 for the message, 24 in all.
            lv2_atom_forge_write(&forge, bytes, 3);
        }
        lv2_atom_forge_pop(&forge, &frame);
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(notify.data());
        // Before each run the host states the room in an output atom port here, and the plugin
        // replaces it with what it wrote. It must therefore be set again for every block: 65536 -
        // 8 = 65528 bytes.
        sequence->atom.size = (uint32_t)(notify.size() * 8 - sizeof(LV2_Atom));
        // The last run left its output in these buffers, so the input has to be copied in again.
        std::copy_n(inLeft.begin() + b * kBlock, kBlock, left.begin());
        std::copy_n(inRight.begin() + b * kBlock, kBlock, right.begin());
        descriptor->run(instance, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            out.push_back(left[(size_t)i]);
            out.push_back(right[(size_t)i]);
        }
    }
    descriptor->deactivate(instance);
    descriptor->cleanup(instance);
    return out;
}

// The reference render: same noise seeds, block size, in-place buffers and interleaving as
// renderLv2. Here the program is selected by number, where the LV2 side sets its values on the
// ports. The result is empty if the plugin cannot be opened.
std::vector<float> renderVst2(int program, const std::vector<Midi>& midi) {
    std::string error;
    std::unique_ptr<PluginInstance> plugin = openPluginInstance(VORNAK_PLUGIN_PATH, error);
    if (!plugin) return {};
    plugin->selectProgram(program);
    plugin->start(44100.0f, kBlock);
    const std::vector<float> inLeft = noise(kBlock * kBlocks, 1),
                             inRight = noise(kBlock * kBlocks, 2);
    std::vector<float> left(kBlock), right(kBlock), out;
    for (int b = 0; b < kBlocks; ++b) {
        std::vector<InstanceMidi> events;
        for (const Midi& event : midi)
            if (event.block == b)
                events.push_back({event.frame, event.status, event.data1, event.data2});
        std::copy_n(inLeft.begin() + b * kBlock, kBlock, left.begin());
        std::copy_n(inRight.begin() + b * kBlock, kBlock, right.begin());
        const float* in[2] = {left.data(), right.data()};
        float* outs[2] = {left.data(), right.data()};
        plugin->process(in, outs, kBlock, events);
        for (int i = 0; i < kBlock; ++i) {
            out.push_back(left[(size_t)i]);
            out.push_back(right[(size_t)i]);
        }
    }
    plugin->stop();
    return out;
}

TEST(Lv2Binary, TheDspBinaryDescribesOnePluginAndNeedsUridMap) {
    const Library library(VORNAK_LV2_DSP_PATH);
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(library.symbol("lv2_descriptor"));
    ASSERT_NE(entry, nullptr) << VORNAK_LV2_DSP_PATH;
    const LV2_Descriptor* descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, VORNAK_LV2_URI);
    // A null descriptor ends a host's enumeration, so index 1 must give one.
    EXPECT_EQ(entry(1), nullptr);
    const LV2_Feature* none[] = {nullptr};
    // The list holds only its terminator. Without the map feature, instantiate has to refuse by
    // returning null.
    EXPECT_EQ(descriptor->instantiate(descriptor, 44100.0, "", none), nullptr);
    EXPECT_NE(descriptor->extension_data(LV2_STATE__interface), nullptr);
    EXPECT_EQ(descriptor->extension_data("urn:nothing"), nullptr);
}

TEST(Lv2Binary, TheDspBinarySoundsAsTheVst2Build) {
    struct Case {
        int program;
        std::vector<Midi> midi;
    };
    // The cases cover programs left alone, control changes (0xB0) and a program change (0xC0)
    // during the render. Frame 255 is the last of its block, the edge where an event could slip
    // into the next one.
    const Case cases[] = {
        {0, {}},
        {40, {}},
        {77, {{1, 10, 0xB0, 74, 20}, {3, 200, 0xB0, 74, 110}}},
        {2, {{2, 123, 0xC0, 30, 0}, {5, 255, 0xB0, 71, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::vector<float> expected = renderVst2(c.program, c.midi);
        const std::vector<float> got = renderLv2(c.program, c.midi);
        // Both renderers return nothing on failure, and two empty results would match, so this has
        // to be checked before the sizes.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(got.size(), expected.size());
        size_t differing = 0;
        // Comparing bits is stricter than ==, as 0.0 and -0.0 count as different. Counting gives
        // one failure per case instead of up to 2 * 2560 = 5120.
        for (size_t i = 0; i < got.size(); ++i)
            differing += std::bit_cast<uint32_t>(got[i]) != std::bit_cast<uint32_t>(expected[i]);
        EXPECT_EQ(differing, 0u);
    }
}

TEST(Lv2Binary, TheEditorBinaryDescribesTheEditorAndNeedsAParent) {
    const Library library(VORNAK_LV2_UI_PATH);
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(library.symbol("lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr) << VORNAK_LV2_UI_PATH;
    const LV2UI_Descriptor* descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, VORNAK_LV2_URI "#ui");
    EXPECT_EQ(entry(1), nullptr);
    EXPECT_NE(descriptor->extension_data(LV2_UI__idleInterface), nullptr);
    UriTable uris;
    const LV2_Feature mapFeature{LV2_URID__map, &uris.map};
    // The map feature is given but no parent window, so the missing parent is what the null result
    // below is meant to show.
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    EXPECT_EQ(descriptor->instantiate(
                  descriptor, VORNAK_LV2_URI, "",
                  [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}, nullptr,
                  &widget, features),
              nullptr);
}

}  // namespace
