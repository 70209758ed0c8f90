// One biquad section of a record held in locals for the length of a kernel
// call: its five coefficients and its three memory words (see biquad.h for
// the layout), for one channel or for both channels' lanes
// (channel_lanes.h). The kernels load each section once, run the recursion
// on the locals and store the memory back once at the end.
#pragma once

#include "dsp/biquad.h"

// Keyed on the channel form rather than its value type: a vector type as a
// template argument would lose its alignment attributes.
template <class Channels>
struct SectionLocals {
    using T = typename Channels::Value;
    T c0, c1, c2, c3, c4;  // coefficients
    T p1, p2, p3;          // memory: p1, p2, and p2 of the sample before
};

template <class Channels>
SectionLocals<Channels> loadSection(const Channels& io, int coefficients, int memory) {
    return {io.word(coefficients),     io.word(coefficients + 1), io.word(coefficients + 2),
            io.word(coefficients + 3), io.word(coefficients + 4), io.word(memory),
            io.word(memory + 1),       io.word(memory + 2)};
}

template <class Channels>
void storeSectionMemory(const Channels& io, int memory, const SectionLocals<Channels>& s) {
    io.setWord(memory, s.p1), io.setWord(memory + 1, s.p2), io.setWord(memory + 2, s.p3);
}
