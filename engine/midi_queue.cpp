#include "engine/midi_queue.h"

#include <emmintrin.h>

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
    // Two entries per 16-byte load, eight loads into four sums per pass (so
    // the passes do not wait on each other); the status bytes are picked out
    // of the sum at the end.
    static_assert(kMidiQueueSize % 8 == 0);
    const auto* words = reinterpret_cast<const unsigned char*>(queue.entries);
    auto load = [&](int entry) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + entry * 8));
    };
    __m128i sums[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                       _mm_setzero_si128()};
    for (int i = 0; i < kMidiQueueSize; i += 8)
        for (int k = 0; k < 4; ++k) sums[k] = _mm_or_si128(sums[k], load(i + 2 * k));
    __m128i all = _mm_or_si128(_mm_or_si128(sums[0], sums[1]), _mm_or_si128(sums[2], sums[3]));
    __m128i statuses = _mm_and_si128(all, _mm_set1_epi64x(0xff));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(statuses, _mm_setzero_si128())) != 0xffff;
}
