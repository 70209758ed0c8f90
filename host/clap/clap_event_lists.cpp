/*
 * Backs the CLAP event list records with vectors of fixed-size storage. The host appends input
 * events, which the plug-in reads through sizeOf and get; tryPush copies the plug-in's own events
 * into the output list. The callbacks are static, so each finds its object through the record's
 * context pointer.
 */
#include "host/clap/clap_event_lists.h"

#include <cstring>

ClapInputEvents::ClapInputEvents() {
    events.reserve(256);
    // The record points back at this object, which must therefore stay at the same address while
    // the list is in use.
    record.context = this;
    record.size = sizeOf;
    record.get = get;
}

void ClapInputEvents::addParamValue(uint32_t time, clap::Id paramId, double value) {
    ClapEventStorage storage{};
    clap::EventParamValue& event = storage.paramValue;
    event.header = {sizeof event, time, clap::kCoreEventSpace, clap::kEventParamValue, 0};
    event.paramId = paramId;
    // In CLAP -1 is a wildcard, so the value applies to the whole parameter and not to one note,
    // port, channel or key.
    event.noteId = -1;
    event.portIndex = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    events.push_back(storage);
}

void ClapInputEvents::addMidi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) {
    ClapEventStorage storage{};
    clap::EventMidi& event = storage.midi;
    event.header = {sizeof event, time, clap::kCoreEventSpace, clap::kEventMidi, 0};
    event.portIndex = 0;
    event.data[0] = status;
    event.data[1] = data1;
    event.data[2] = data2;
    events.push_back(storage);
}

uint32_t ClapInputEvents::sizeOf(const clap::InputEvents* list) {
    return (uint32_t) static_cast<const ClapInputEvents*>(list->context)->events.size();
}

// The pointer leads into the vector, so it holds only until the list is next added to or cleared.
// An index past the end gives null.
const clap::EventHeader* ClapInputEvents::get(const clap::InputEvents* list, uint32_t index) {
    const auto& events = static_cast<const ClapInputEvents*>(list->context)->events;
    return index < events.size() ? &events[index].header : nullptr;
}

ClapOutputEvents::ClapOutputEvents() {
    events.reserve(256);
    record.context = this;
    record.tryPush = tryPush;
}

bool ClapOutputEvents::tryPush(const clap::OutputEvents* list, const clap::EventHeader* event) {
    // The size field covers the whole event, header included. Anything shorter than a header or
    // larger than the storage is refused, which keeps the copy below within bounds.
    if (!event || event->size < sizeof(clap::EventHeader) || event->size > sizeof(ClapEventStorage))
        return false;
    ClapEventStorage storage{};
    std::memcpy(&storage, event, event->size);
    static_cast<ClapOutputEvents*>(list->context)->events.push_back(storage);
    return true;
}
