// Standard MIDI files (formats 0 and 1) read into a time-ordered list of
// the controller and program-change messages a render plays into the
// plug-in. Times follow the file's tempo map (set-tempo meta events of any
// track) or its SMPTE time base. Parsing is bounded by the data given:
// every length is checked, and a damaged file gives an error, never a read
// outside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MidiFileEvent {
    double seconds = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct MidiFileContents {
    int format = 0;
    int tracks = 0;
    // Control change and program change messages, all channels, in time
    // order (file order for equal times).
    std::vector<MidiFileEvent> events;
    // Channel messages of other kinds (notes, pitch bend, ...), not played.
    size_t skippedMessages = 0;
};

bool parseMidiFile(const uint8_t* data, size_t size, MidiFileContents& contents,
                   std::string& error);

// Reads and parses the file at path (at most 64 MiB).
bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error);
