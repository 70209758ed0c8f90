#include "engine/midi_queue.h"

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
    if (frames <= 0) return;
    for (MidiMessage& entry : queue.entries)
        if (entry.status != 0 && entry.deltaFrames >= frames) entry.deltaFrames -= frames;
}

int pendingMidiMessages(const MidiQueue& queue) {
    int count = 0;
    for (const MidiMessage& entry : queue.entries) count += entry.status != 0;
    return count;
}
