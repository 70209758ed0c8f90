// Builds the VstEvents list a host hands to effProcessEvents: MIDI channel
// messages by name, or any raw event (other types, odd sizes) to see how a
// plug-in copes with them. The list owns the events and the pointer table.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst2/interface/aeffect.h"

class MidiEventList {
public:
    // A MIDI message of up to three bytes, deltaFrames into the next block.
    MidiEventList& add(VstInt32 deltaFrames, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);
    // channel 0..15
    MidiEventList& controlChange(VstInt32 deltaFrames, int channel, int controller, int value);
    MidiEventList& programChange(VstInt32 deltaFrames, int channel, int program);
    MidiEventList& noteOn(VstInt32 deltaFrames, int channel, int note, int velocity);
    MidiEventList& noteOff(VstInt32 deltaFrames, int channel, int note, int velocity = 0);
    // Any 32-byte event as given: type, byteSize and all.
    MidiEventList& addRaw(const VstEvent& event);

    void clear() { storage.clear(); }
    int size() const { return (int)storage.size(); }

    // The list in the host's layout; valid until the list is next changed.
    VstEvents* events();

private:
    std::vector<VstMidiEvent> storage;
    // numEvents, reserved, then one pointer per event (the VstEvents layout).
    std::vector<VstIntPtr> table;
};
