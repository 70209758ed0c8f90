// A small LV2 host over lilv for the tests: loads the built bundle,
// instantiates the plug-in with urid:map, connects every port to buffers of
// its own, runs blocks with MIDI and the editor's messages on the control
// port, and reads the plug-in's messages from the notify port.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/lv2/lv2_messages.h"
#include "formats/lv2/lv2_ports.h"

struct TestMidi {
    int64_t frame;
    uint8_t status, data1, data2;
};

class Lv2TestHost {
public:
    Lv2TestHost();
    ~Lv2TestHost();
    Lv2TestHost(const Lv2TestHost&) = delete;
    Lv2TestHost& operator=(const Lv2TestHost&) = delete;

    // A new instance of the bundle's plug-in (the previous one, if any, is freed).
    bool instantiate(double rate = 44100.0);
    LilvInstance* instance() const { return lilvInstance; }
    const LilvPlugin* plugin() const { return lilvPlugin; }
    LilvWorld* world() const { return lilvWorld; }
    LV2_URID_Map* map() { return &mapFeature; }
    LV2_URID_Unmap* unmap() { return &unmapFeature; }
    const LV2_Feature* const* features() const { return featureList; }
    const Lv2Urids& urids() const { return ids; }

    // Runs one block of frames (at most 4096) of the given input; the
    // editor's messages are written with the forge before the MIDI, each an
    // event at frame 0.
    void run(uint32_t frames, const std::vector<TestMidi>& midi = {},
             const std::function<void(LV2_Atom_Forge&)>& messages = {});

    float ports[kPortCount] = {};  // the control ports' values (parameters, outputs)
    std::vector<float> input[2], output[2];
    // The messages of the last block's notify sequence.
    std::vector<Lv2Message> notified;
    std::vector<std::vector<uint8_t>> notifiedStates;  // copies of EngineState chunks
    std::vector<std::vector<uint8_t>> notifiedAtoms;   // every event's atom, header included

    // The plug-in's state through its state interface: the engine state's bytes.
    std::vector<uint8_t> savedEngineState();
    LV2_State_Status restoreEngineState(const std::vector<uint8_t>& bytes, uint32_t type);

private:
    LilvWorld* lilvWorld = nullptr;
    const LilvPlugin* lilvPlugin = nullptr;
    LilvInstance* lilvInstance = nullptr;
    std::vector<std::string> uris;
    std::unordered_map<std::string, LV2_URID> uriIds;
    LV2_URID_Map mapFeature{};
    LV2_URID_Unmap unmapFeature{};
    LV2_Feature mapEntry{};
    const LV2_Feature* featureList[2] = {};
    Lv2Urids ids{};
    std::vector<uint64_t> controlBuffer, notifyBuffer;
};
