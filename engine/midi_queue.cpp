#include "engine/midi_queue.h"

#include <cstddef>
#include <cstring>

void storeMidiMessage(MidiQueue& queue, uint8_t status, int8_t data1, int8_t data2,
                      int32_t deltaFrames) {
    if (status == 0) return;
    MidiMessage* slot = &queue.entries[0];
    for (MidiMessage& entry : queue.entries) {
        if (entry.status == 0) {
            slot = &entry;
            break;
        }
    }
    *slot = {status, data1, data2, deltaFrames};
}

void endMidiBlock(MidiQueue& queue, int frames) {
    if (frames <= 0 || !anyMidiPending(queue)) return;
    for (MidiMessage& entry : queue.entries)
        if (entry.status != 0 && entry.deltaFrames >= frames) entry.deltaFrames -= frames;
}

int pendingMidiMessages(const MidiQueue& queue) {
    int count = 0;
    for (const MidiMessage& entry : queue.entries) count += entry.status != 0;
    return count;
}

// An entry is eight bytes with the status byte first; its word's lowest byte
// on a little-endian machine (x86-64, the only one built for).
static_assert(sizeof(MidiMessage) == 8 && offsetof(MidiMessage, status) == 0);

bool anyMidiPending(const MidiQueue& queue) {
    // Four words at a time into four sums, so the passes do not wait on
    // each other.
    static_assert(kMidiQueueSize % 4 == 0);
    uint64_t statuses[4] = {};
    for (int i = 0; i < kMidiQueueSize; i += 4) {
        uint64_t words[4];
        std::memcpy(words, &queue.entries[i], sizeof words);
        for (int k = 0; k < 4; ++k) statuses[k] |= words[k] & 0xffu;
    }
    return (statuses[0] | statuses[1] | statuses[2] | statuses[3]) != 0;
}
