// The host's event lists: MIDI channel messages go to the engine's MIDI
// control with their sample offsets.
#include <cstddef>
#include <cstring>

#include "formats/vst2/mx_audio.h"

VstInt32 MxAudio::processEvents(VstEvents* events) {
    if (!events) return 1;
    // The host's pointer table runs past the two entries the declaration
    // shows, so its entries are read from their offsets. The count is the
    // host's; a negative one holds nothing.
    const char* table = reinterpret_cast<const char*>(events) + offsetof(VstEvents, events);
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event;
        std::memcpy(&event, table + sizeof event * (size_t)i, sizeof event);
        // Only the type is read before it says what the event holds.
        if (!event || event->type != kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        effectEngine.queueMidiMessage((uint8_t)midi->midiData[0], (int8_t)midi->midiData[1],
                                      (int8_t)midi->midiData[2], midi->deltaFrames);
    }
    return 1;
}
