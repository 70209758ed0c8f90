// The messages between the LV2 editor and the DSP, as atom objects: what
// each side writes and how the other reads them, bounded by the sizes the
// atoms declare.
//
//   editor -> DSP (control port, atom:eventTransfer)
//     EngineState   { state: atom:Chunk }   the whole bank and current
//                   program (engine/engine_state.h), after a preset file
//                   was loaded in the editor
//     SelectProgram { program: atom:Int }   the editor chose a program
//     StateRequest  { }                     the editor opened: send the bank
//   DSP -> editor (notify port)
//     EngineState   { state: atom:Chunk }   answer to StateRequest, and
//                   after a host restored a state
//     Values        { program: atom:Int, values: atom:Vector of 12 atom:Float }
//                   what the engine plays, whenever it changed from inside
//                   (MIDI, a program selection, a restored state)
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstddef>
#include <cstdint>

#include "engine/parameter_table.h"

struct Lv2Urids {
    LV2_URID atomChunk, atomInt, atomLong, atomFloat, atomVector, atomObject, atomSequence,
        atomEventTransfer, midiEvent;
    LV2_URID engineStateKey, engineState, selectProgram, stateRequest, values, propState,
        propProgram, propValues;
};

// Maps every URI above. False when map is missing.
bool mapLv2Urids(const LV2_URID_Map* map, Lv2Urids& urids);

// Writing: each answers false when the forge's buffer was too small.
bool forgeEngineStateMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, const uint8_t* state,
                             uint32_t size);
bool forgeSelectProgramMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, int32_t program);
bool forgeStateRequestMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids);
bool forgeValuesMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, int32_t program,
                        const float (&values)[kParamCount]);

// Reading one atom of at most available bytes (header included).
struct Lv2Message {
    enum class Kind { none, engineState, selectProgram, stateRequest, values } kind = Kind::none;
    const uint8_t* state = nullptr;  // engineState: the chunk's bytes
    uint32_t stateSize = 0;
    int32_t program = -1;  // selectProgram, values
    float values[kParamCount] = {};
};

// Kind none for anything that is not one of the messages above, wholly
// inside available bytes with properties of the right types.
Lv2Message readLv2Message(const LV2_Atom* atom, size_t available, const Lv2Urids& urids);
