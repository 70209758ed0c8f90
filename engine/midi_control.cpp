// Messages wait in the queue and are applied at the control ticks, each when
// the audio has reached about its time.
#include "engine/midi_control.h"

#include "engine/engine.h"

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

}  // namespace

int parameterForController(int controller) {
    for (const ControllerTarget& target : kControllerTable)
        if (target.controller == controller) return target.parameter;
    return -1;
}

void Engine::queueMidiMessage(uint8_t status, int8_t data1, int8_t data2, int32_t frameOffset) {
    storeMidiMessage(state->midiQueue, status, data1, data2, frameOffset);
}

void Engine::dispatchMidi(int position) {
    for (MidiMessage& entry : state->midiQueue.entries) {
        // Messages not yet due stay for a later tick (process moves those
        // beyond the block's end back when the block ends).
        if (entry.status == 0 || entry.deltaFrames >= position) continue;
        uint8_t kind = entry.status & 0xF0;
        if (kind == kControlChange) {
            int parameter = parameterForController(entry.data1);
            // A controller reaches 127/128 at most, never exactly 1.
            if (parameter >= 0) setParameter(parameter, (float)entry.data2 / 128.0f);
        } else if (kind == kProgramChange) {
            int program = entry.data1 >= kProgramCount ? kLastProgram : entry.data1;
            selectProgram(program);
            if (listener) listener->programChangedByMidi();
        }
        entry.status = 0;
    }
}
