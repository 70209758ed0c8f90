/*
 * Packs channel messages and raw events into slots of one size and lays a pointer table over them
 * for effProcessEvents. The named messages go through add, while addRaw copies an event's bytes.
 * Events stay in the order they were added; nothing sorts them by deltaFrames.
 */
#include "host/midi_event_list.h"

#include <cstring>

MidiEventList& MidiEventList::add(VstInt32 deltaFrames, uint8_t status, uint8_t data1,
                                  uint8_t data2) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = (VstInt32)sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    event.midiData[0] = (char)status;
    event.midiData[1] = (char)data1;
    event.midiData[2] = (char)data2;
    storage.push_back(event);
    return *this;
}

MidiEventList& MidiEventList::controlChange(VstInt32 deltaFrames, int channel, int controller,
                                            int value) {
    // Masking wraps out-of-range arguments: channel 17 becomes 1, giving status 0xB1, and value
    // 130 becomes 2.
    return add(deltaFrames, (uint8_t)(0xB0 | (channel & 15)), (uint8_t)(controller & 127),
               (uint8_t)(value & 127));
}

MidiEventList& MidiEventList::programChange(VstInt32 deltaFrames, int channel, int program) {
    return add(deltaFrames, (uint8_t)(0xC0 | (channel & 15)), (uint8_t)(program & 127));
}

MidiEventList& MidiEventList::noteOn(VstInt32 deltaFrames, int channel, int note, int velocity) {
    return add(deltaFrames, (uint8_t)(0x90 | (channel & 15)), (uint8_t)(note & 127),
               (uint8_t)(velocity & 127));
}

MidiEventList& MidiEventList::noteOff(VstInt32 deltaFrames, int channel, int note, int velocity) {
    return add(deltaFrames, (uint8_t)(0x80 | (channel & 15)), (uint8_t)(note & 127),
               (uint8_t)(velocity & 127));
}

MidiEventList& MidiEventList::addRaw(const VstEvent& event) {
    static_assert(sizeof(VstEvent) == sizeof(VstMidiEvent));
    VstMidiEvent slot;
    std::memcpy(&slot, &event, sizeof slot);
    storage.push_back(slot);
    return *this;
}

VstEvents* MidiEventList::events() {
    static_assert(offsetof(VstEvents, events) == 2 * sizeof(VstIntPtr));
    // Three events give five entries: count, reserved and three pointers. The table is rebuilt on
    // each call because push_back may move the slots.
    table.assign(2 + storage.size(), 0);
    VstInt32 count = (VstInt32)storage.size();
    // The count is 32 bits wide inside a pointer-sized entry, so just its first four bytes are
    // written.
    std::memcpy(&table[0], &count, sizeof count);
    for (size_t i = 0; i < storage.size(); ++i) table[2 + i] = (VstIntPtr)&storage[i];
    return reinterpret_cast<VstEvents*>(table.data());
}
