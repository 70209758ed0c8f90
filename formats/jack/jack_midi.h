// JACK MIDI events as the engine's MIDI messages. A JACK event is one whole
// message; the VST 2.4 face queues every short message its host sends (a
// VstMidiEvent holds up to three bytes, system exclusive comes separately
// and is skipped), and so does this one: status byte first, one to three
// bytes. Running-status fragments, system exclusive and longer events are
// not channel messages and are left out.
#pragma once

#include <cstddef>
#include <cstdint>

struct ShortMidiMessage {
    uint8_t status = 0;
    int8_t data1 = 0;  // as the engine's queue takes them: the bytes' bits
    int8_t data2 = 0;
};

// False when the event is not a short message (see above).
inline bool shortMidiMessageOf(const uint8_t* data, size_t size, ShortMidiMessage& message) {
    if (!data || size == 0 || size > 3 || data[0] < 0x80 || data[0] == 0xF0) return false;
    message.status = data[0];
    message.data1 = size > 1 ? (int8_t)data[1] : (int8_t)0;
    message.data2 = size > 2 ? (int8_t)data[2] : (int8_t)0;
    return true;
}
