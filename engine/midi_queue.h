// The MIDI channel messages the host delivered that no control tick has
// applied yet. Filled by processEvents and emptied by dispatchMidi, both on
// the audio thread, so it needs no lock; fixed storage, no allocation.
#pragma once

#include <cstdint>

constexpr int kMidiQueueSize = 256;

// One pending message. The data bytes are kept as signed 8-bit values: a
// byte above 127 (never valid MIDI) then reads as negative, so it matches
// no controller and gives a negative controller value.
struct MidiMessage {
    uint8_t status;       // 0 marks a free entry
    int8_t data1;         // controller number or program number
    int8_t data2;         // controller value
    int32_t deltaFrames;  // sample offset from the start of the block it came with
};

struct MidiQueue {
    MidiMessage entries[kMidiQueueSize] = {};
};

// Stores one message in the first free entry; with none free it replaces
// the message in entry 0. A status byte of 0 is not a message (it would
// read as a free entry) and is dropped, so it never displaces entry 0.
void storeMidiMessage(MidiQueue& queue, uint8_t status, int8_t data1, int8_t data2,
                      int32_t deltaFrames);

// The end of a block of frames frames: a pending message at or beyond the
// block's end belongs to a later block, so its offset moves back by the
// block's length and it lands at its intended time there. (Without this, a
// host that sends events ahead of the block they fall in would leave them
// pending forever and fill the queue.) Messages inside the block keep theirs.
void endMidiBlock(MidiQueue& queue, int frames);

// How many entries hold a message (for tests and diagnostics).
int pendingMidiMessages(const MidiQueue& queue);

// Whether any entry holds a message: the driver asks every block, mostly of
// an empty queue, so this reads the entries as whole words (one vector pass
// over the 2 KiB) instead of counting them one by one.
bool anyMidiPending(const MidiQueue& queue);
