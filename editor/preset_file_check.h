// Whether a file read for loading is a whole preset file of the kind asked
// for, so that a load applies a file completely or not at all. Stricter
// than decoding, which applies what it finds: a bank offered where a
// program was asked (or the reverse) and a file shorter than its header and
// counts claim are refused here. Longer files are fine: the bytes beyond
// are not read.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PresetFileProblem {
    none,
    notPreset,       // not a Vornak preset file at all
    bankNotProgram,  // a bank where a program was asked
    programNotBank,  // a single program where a bank was asked
    truncated,       // shorter than its header or counts claim
};

PresetFileProblem checkPresetFile(const uint8_t* data, size_t length, bool bank);
