// The host side's event lists for a CLAP process or flush call: an input
// list the host fills in time order, and an output list that keeps what the
// plug-in reports (its own parameter changes and gestures).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/clap/interface/clap_core.h"

// Room for any one core event the host sends or keeps.
union ClapEventStorage {
    clap::EventHeader header;
    clap::EventParamValue paramValue;
    clap::EventParamGesture gesture;
    clap::EventMidi midi;
};

class ClapInputEvents {
public:
    ClapInputEvents();
    void clear() { events.clear(); }
    void addParamValue(uint32_t time, clap::Id paramId, double value);
    void addMidi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
    const clap::InputEvents* list() const { return &record; }
    size_t size() const { return events.size(); }

private:
    static uint32_t sizeOf(const clap::InputEvents* list);
    static const clap::EventHeader* get(const clap::InputEvents* list, uint32_t index);

    std::vector<ClapEventStorage> events;
    clap::InputEvents record;
};

class ClapOutputEvents {
public:
    ClapOutputEvents();
    void clear() { events.clear(); }
    const clap::OutputEvents* list() const { return &record; }
    // What the plug-in pushed since the last clear, in its order.
    const std::vector<ClapEventStorage>& received() const { return events; }

private:
    static bool tryPush(const clap::OutputEvents* list, const clap::EventHeader* event);

    std::vector<ClapEventStorage> events;
    clap::OutputEvents record;
};
