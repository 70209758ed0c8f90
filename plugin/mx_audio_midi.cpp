// MIDI control: eleven controllers move parameters and program changes
// select programs, on every channel alike. Messages wait in the queue and
// are applied at the control ticks, each when the audio has reached about
// its time.
#include <cstddef>
#include <cstring>

#include "plugin/mx_audio.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr int kLastProgram = kProgramCount - 1;

struct ControllerTarget {
    int controller;
    int parameter;
};

// The controllers that move parameters; no other controller has an effect.
constexpr ControllerTarget kControllerTable[] = {
    {7, kParamMix},     {11, kParamDrive},    {12, kParamDistRout}, {13, kParamDistType},
    {70, kParamCutoff}, {71, kParamReso},     {72, kParamReso},     {73, kParamCutoff},
    {74, kParamCutoff}, {75, kParamFiltType}, {91, kParamBypass},
};

// The parameter a controller number moves, or -1 when it moves none.
int parameterForController(int controller) {
    for (const ControllerTarget& target : kControllerTable)
        if (target.controller == controller) return target.parameter;
    return -1;
}

}  // namespace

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
        queueMidiEvent((uint8_t)midi->midiData[0], (int8_t)midi->midiData[1],
                       (int8_t)midi->midiData[2], midi->deltaFrames);
    }
    return 1;
}

void MxAudio::queueMidiEvent(uint8_t status, int8_t data1, int8_t data2, int32_t deltaFrames) {
    storeMidiMessage(midiQueue, status, data1, data2, deltaFrames);
}

void MxAudio::dispatchMidi(int position) {
    for (MidiMessage& entry : midiQueue.entries) {
        // Messages not yet due stay for a later tick; deltaFrames is never
        // rebased to later blocks.
        if (entry.status == 0 || entry.deltaFrames >= position) continue;
        uint8_t kind = entry.status & 0xF0;
        if (kind == kControlChange) {
            int parameter = parameterForController(entry.data1);
            // A controller reaches 127/128 at most, never exactly 1.
            if (parameter >= 0) setParameter(parameter, (float)entry.data2 / 128.0f);
        } else if (kind == kProgramChange) {
            int program = entry.data1 >= kProgramCount ? kLastProgram : entry.data1;
            setProgram(program);
            updateDisplay();
        }
        entry.status = 0;
    }
}
