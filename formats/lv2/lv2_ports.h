// The LV2 plug-in's ports, in index order, and what each is called. The
// plug-in, its editor and the Turtle generator read this one table, so the
// description a host reads cannot disagree with the code that serves it.
//
// Ports 0..11 are the twelve parameters in the VST 2.4 order (port index =
// parameter index): a host that sets port i sets what a VST 2.4 host sets
// with setParameter(i). The audio, the atom and the editor's output ports
// follow.
#pragma once

#include <cstdint>

#include "engine/parameter_table.h"

enum Lv2Port : uint32_t {
    // 0 .. kParamCount - 1: the parameters.
    kPortInLeft = kParamCount,
    kPortInRight,
    kPortOutLeft,
    kPortOutRight,
    kPortControl,            // atom input: MIDI and the editor's messages
    kPortNotify,             // atom output: the engine's news for the editor
    kPortSmoothedCutoff,     // control output: the cutoff the filter plays
    kPortSmoothedResonance,  // control output: the resonance the filter plays
    kPortProgram,            // control output: the current program 0..99
    kPortCount,
};

// How a parameter port is described.
enum class Lv2ParameterKind { continuous, filterType, distortionType, toggle, unused };

struct Lv2ParameterPort {
    const char* symbol;  // lv2:symbol: what presets and sessions name the port by
    const char* name;    // lv2:name: what a host shows
    Lv2ParameterKind kind;
};

extern const Lv2ParameterPort lv2ParameterPorts[kParamCount];

// What parameter port index is given for a parameter value: on the two
// type ports the scale point of the entry the value plays (so hosts show the
// entry's name), on the others the value itself.
float lv2PortValueOf(int index, float value);

// The value the bundle writes for parameter port index in the preset of
// factory program 0..99 (program 0's is also the port's lv2:default): the
// program's value as lv2PortValueOf gives it. The DSP knows these values
// too: after a factory preset selected its program, ports holding them are
// taken as the program's own (Lv2Effect).
float lv2PresetPortValue(int program, int index);

// lv2:symbol of the ports after the parameters (index - kParamCount).
extern const char* const lv2OtherPortSymbols[kPortCount - kParamCount];

// Size in bytes the atom ports' buffers must hold at least (rsz:minimumSize):
// the editor's messages carry the whole engine state.
constexpr uint32_t kLv2AtomBufferSize = 16384;
// The most bytes the DSP reads or writes of an atom sequence, header
// included, when the host states no buf-size:sequenceSize.
constexpr uint32_t kLv2MaxSequenceBytes = 1u << 20;
