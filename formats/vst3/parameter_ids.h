// The VST3 parameter ids: 0..11 are the engine's parameters (the VST 2.4
// indices), then the program selector, then one hidden MIDI input per
// controller of the engine's MIDI map and one for program changes.
//
// Why MIDI inputs and not the parameters themselves: a VST3 host turns a
// controller into a parameter change of value/127 at the event's sample
// offset. Handed to the engine as a MIDI message instead (data byte
// round(value × 127)), the controller takes the engine's own path (value/128
// at the control tick after its offset), exactly as the VST 2.4 build plays
// the same MIDI.
#pragma once

#include <cstdint>

#include "engine/parameter_table.h"

constexpr uint32_t kProgramParamId = kParamCount;  // 12
constexpr uint32_t kMidiInputParamBase = 1000;     // + controller number
constexpr int kProgramChangeController = 130;      // VST3's number for program change
constexpr int kMaxMidiInputs = 16;                 // room for the map's controllers

// Parameter list order: the twelve, the program, then the MIDI inputs.
int midiInputCount();
// The controller number of MIDI input k (0..midiInputCount()-1).
int midiInputController(int k);
// Whether id is a MIDI input; its controller in controller.
bool isMidiInputId(uint32_t id, int& controller);
