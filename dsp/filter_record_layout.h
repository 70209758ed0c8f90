// Where each state class (header word 8) keeps its words after the header:
// the coefficients a design writes, the memory its kernel carries from one
// sample to the next and, for the delay-line classes, the ring. This table
// is the one description of those words; resetFilterState,
// copyFilterDesign and the non-finite check all read it.
#pragma once

#include "dsp/filter_state.h"

// Words first..last, both included.
struct WordRange {
    int first, last;
};

// Every delay-line ring holds 32768 slots; its write index is in word 20.
constexpr int kRecordRingSlots = 32768;
constexpr int kRecordRingWriteWord = 20;

struct FilterRecordLayout {
    WordRange coefficients;      // written by the design, copied with it
    WordRange moreCoefficients;  // a second coefficient block (first > last: none)
    WordRange memory;            // the kernel's scalar memory words
    int ringStart;               // first slot of the ring; 0: no ring
    int tapTableStart;           // diffusers: first word of the tap table; 0: none
    int tapCountWord;            // diffusers: the word holding the table's length
};

// The layout of stateClass; null for a class no family writes (the record
// then has no memory to clear or check, and only its header is copied).
const FilterRecordLayout* filterRecordLayout(int stateClass);

// The layout of the class in the record's word 8.
const FilterRecordLayout* filterRecordLayout(const FilterState& state);

// The last word of the memory that a reset clears: the ring's last slot
// when there is a ring (the spare words before the ring included), else
// the last scalar memory word.
int lastClearedWord(const FilterRecordLayout& layout);

// The tap table's length in the record, limited to the words between the
// table's start and the ring; 0 for a layout without a table.
int tapTableLength(const FilterRecordLayout& layout, const FilterState& state);
