// The host feature texts the plug-in answers, exactly compared: the three it
// knows (1) and near misses it does not (-1). Both the instance's own tests
// and the tests through the binary check every case.
#pragma once

#include <cstdint>

namespace vornaktest {

struct CanDoCase {
    const char* text;
    intptr_t answer;
};

inline constexpr CanDoCase kCanDoCases[] = {
    {"receiveVstEvents", 1},
    {"receiveVstMidiEvent", 1},
    {"midiProgramNames", 1},
    {"", -1},
    {"receiveVstMidiEvents", -1},  // longer than a known text
    {"receiveVst", -1},            // a shorter part of one
    {"ReceiveVstEvents", -1},
    {"sendVstEvents", -1},
    {"bypass", -1},
    {"plugAsChannelInsert", -1},
    {"midiProgramNames ", -1},
};

}  // namespace vornaktest
