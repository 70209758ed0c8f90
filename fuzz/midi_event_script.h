// The byte format the MIDI fuzz target reads: a sequence of rounds, each a
// host's event list followed by one processed block. The seed-corpus tool
// writes the same format.
//
// Round:
//   byte    flags: bits 0-1 sample rate (44100, 48000, 8000, 192000),
//           bit 2 the host sets Bypass to 0 before the round
//   byte    count adjustment a: numEvents = n − min(n, a) for a < 0x80,
//           −(a − 0x7F) (a negative count) otherwise
//   byte    n, the events built
//   n × 16  events: kind (0 null pointer, 1 MIDI, 2 system exclusive,
//           3 any type), type (4 bytes, used by kind 3), byteSize (4),
//           deltaFrames (4), three MIDI bytes
//   2 bytes block length (little-endian, low 10 bits)
// Numbers are little-endian. Data that ends inside a round ends the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace midi_script {

constexpr size_t kEventBytes = 16;
constexpr float kSampleRates[4] = {44100.0f, 48000.0f, 8000.0f, 192000.0f};

enum EventKind : uint8_t { kNull = 0, kMidi = 1, kSysex = 2, kAnyType = 3 };

// Appends little-endian values and whole rounds (for the seed corpus).
inline void putInt(std::vector<uint8_t>& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)((uint32_t)value >> (8 * i)));
}

struct ScriptEvent {
    EventKind kind;
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    uint8_t midi[3];
};

inline void putRound(std::vector<uint8_t>& out, uint8_t flags, uint8_t adjustment,
                     const std::vector<ScriptEvent>& events, uint16_t blockLength) {
    out.push_back(flags);
    out.push_back(adjustment);
    out.push_back((uint8_t)events.size());
    for (const ScriptEvent& e : events) {
        out.push_back(e.kind);
        putInt(out, e.type);
        putInt(out, e.byteSize);
        putInt(out, e.deltaFrames);
        out.insert(out.end(), e.midi, e.midi + 3);
    }
    out.push_back((uint8_t)blockLength);
    out.push_back((uint8_t)(blockLength >> 8));
}

}  // namespace midi_script
