// The LV2 face of the effect: one plug-in instance a host drives through
// the descriptor (lv2_dsp_entry.cpp). It owns the Engine and turns the
// host's ports, events and state calls into the engine's operations.
//
// Who owns a parameter. In LV2 the host owns the control input ports, while
// MIDI, the editor's program buttons and a restored state change the
// engine's values from inside. They live together by these rules:
//   - A port's value is applied (Engine::setParameter) only when it differs,
//     bit for bit, from the value last seen on that port, at the start of the
//     block, before the engine processes it: what a VST 2.4 host's
//     setParameter before processReplacing does. A port left alone never
//     overwrites anything.
//   - MIDI (controllers, program changes) and the editor's program selection
//     move the engine's value, which stays until the port changes again. The
//     engine's values are sent to the editor (notify port) whenever they
//     changed from inside.
//   - The editor writes every value it changes through its port writes, so
//     the host sees and saves them; a program selection or a loaded preset
//     file goes first as a message (control port) and then as port writes
//     of the same values, which the engine already holds (the type ports as
//     the scale points of the entries they play: a port value that is the
//     port value of what the engine holds is not stored again).
//   - The saved state (the whole bank and the current program, the engine's
//     versioned state) is the truth of a session: after a state is restored,
//     the next block takes the ports' values as seen without applying them,
//     so ports a host restores from the same session (which may predate a
//     MIDI move) cannot undo the restored sound.
//   - A factory preset is a program: its state holds only the program's
//     number, and the next block selects that program, as a VST 2.4 host's
//     program selection does, and takes the preset's port values
//     (lv2PresetPortValue) as seen, so the ports it sets in the same restore
//     leave the program's record as it is; a port holding anything else is
//     applied as any change. The editor is sent the whole state then, which
//     also undoes what the host's port news did to its copy of the bank
//     while its current program was still the old one. A preset of port
//     values only (another host's or an old session's) is applied as port
//     changes: the current program takes its values.
//   - What the host and the editor are told is in 0..1 whatever the engine
//     holds (MIDI data bytes of 0x80 and above are read as the engine reads
//     them); a port value outside 0..1 is stored as its limit, a NaN is not
//     stored.
//   - The control sequence is read no further than its atom says and than
//     the host's buf-size:sequenceSize option, where the host gives one, or
//     kLv2MaxSequenceBytes.
//
// Threads: connect, activate, run on the audio thread; save and restore on
// the host's state thread. run allocates nothing, locks nothing.
#pragma once

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "formats/lv2/lv2_messages.h"
#include "formats/lv2/lv2_ports.h"

class Lv2Effect {
public:
    // Null when the host offers no urid:map (a required feature).
    static Lv2Effect* create(double sampleRate, const LV2_Feature* const* features);

    void connectPort(uint32_t port, void* data);
    void activate();
    void run(uint32_t frames);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    Engine& engine() { return effectEngine; }

private:
    Lv2Effect(double sampleRate, const Lv2Urids& urids, uint32_t sequenceBytes);
    void takeRestoredState();
    LV2_State_Status restoreFactoryPreset(LV2_State_Retrieve_Function retrieve,
                                          LV2_State_Handle handle);
    void readControlEvents(uint32_t frames);
    void applyChangedPorts();
    void writeOutputs();
    void writeNotifications();

    Engine effectEngine;
    Lv2Urids urids;
    LV2_Atom_Forge forge;

    float* parameterPorts[kParamCount] = {};
    const float* inputs[2] = {};
    float* outputs[2] = {};
    const LV2_Atom_Sequence* control = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
    float* smoothedCutoffPort = nullptr;
    float* smoothedResonancePort = nullptr;
    float* programPort = nullptr;

    // Each parameter port's value as last seen (bit patterns).
    uint32_t seenPortBits[kParamCount] = {};
    // What the editor was last told (bit patterns), and the program.
    uint32_t reportedBits[kParamCount] = {};
    int32_t reportedProgram = -1;
    // The most bytes an atom sequence of the host's may span, header included.
    uint32_t sequenceLimit;
    // Set by restore, taken by the next block.
    std::atomic<bool> adoptPorts{false};
    std::atomic<int32_t> presetProgram{-1};  // a factory preset's program, or -1
    std::atomic<bool> sendState{false};
    std::array<uint8_t, kEngineStateSize> stateBuffer{};
};
