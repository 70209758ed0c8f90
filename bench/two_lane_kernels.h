// The stereo forms of the biquad pairs and the phaser as they were before
// the four-lane wavefront (section_wavefront.h): both channels in lanes 0
// and 1, the two sections one after the other. Kept here only so one run
// can time the old form beside the new one.
#pragma once

#include "dsp/biquad_section_locals.h"
#include "dsp/channel_lanes.h"

namespace two_lane {

// Runs section A into section B on both channels at once. The two sections' memories are loaded
// once, carried through the loop and stored after it, so the next block continues where this one
// ended.
inline void series(float* left, float* right, int count, FilterState* ls, FilterState* rs) {
    TwoChannels io{left, right, ls, rs};
    using T = TwoChannels::Value;
    SectionLocals<TwoChannels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<TwoChannels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    // Read once, so the gain is constant for the whole block. It scales only the stored output and
    // never enters the feedback.
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        T x = io.load(i) + 1e-6f;
        // p1 holds the terms of the previous sample and p3 those of the sample before that. The
        // coefficients c3 and c4 are added, so they already carry the feedback sign.
        T y1 = a.c0 * x + a.p1 + a.p3;
        // Has to come before p2 is overwritten below: this move is what delays the c2 and c4 terms
        // by a second sample.
        a.p3 = a.p2;
        T y2 = b.c0 * y1 + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * y2 + b.c1 * y1;
        b.p2 = b.c4 * y2 + b.c2 * y1;
        a.p1 = a.c3 * y1 + a.c1 * x;
        a.p2 = a.c4 * y1 + a.c2 * x;
        io.store(i, y2 * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

// Both sections filter the same input x and their outputs are summed before the gain, so neither
// section's memory depends on the other.
inline void parallel(float* left, float* right, int count, FilterState* ls, FilterState* rs) {
    TwoChannels io{left, right, ls, rs};
    using T = TwoChannels::Value;
    SectionLocals<TwoChannels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<TwoChannels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        T x = io.load(i) + 1e-6f;
        T yb = b.c0 * x + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * yb + b.c1 * x;
        b.p2 = b.c4 * yb + b.c2 * x;
        T ya = a.c0 * x + a.p1 + a.p3;
        a.p3 = a.p2;
        a.p1 = a.c3 * ya + a.c1 * x;
        a.p2 = a.c4 * ya + a.c2 * x;
        io.store(i, (yb + ya) * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

// Section B is fed by section A as in series, but the output mixes three taps: the input t, plus
// the output v of B, minus the output u of A.
inline void phaser(float* left, float* right, int count, FilterState* ls, FilterState* rs) {
    TwoChannels io{left, right, ls, rs};
    using T = TwoChannels::Value;
    SectionLocals<TwoChannels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<TwoChannels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        // The offset is part of t, so it reaches the output directly as well as through both
        // sections.
        T t = io.load(i) + 0.000001f;
        T u = a.c0 * t + a.p1 + a.p3;
        a.p3 = a.p2;
        a.p1 = a.c3 * u + a.c1 * t;
        a.p2 = a.c4 * u + a.c2 * t;
        T v = b.c0 * u + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * v + b.c1 * u;
        b.p2 = b.c4 * v + b.c2 * u;
        io.store(i, (t + v - u) * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

}  // namespace two_lane
