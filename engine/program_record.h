// One program of the bank: the twelve parameter values and a name.
#pragma once

#include <atomic>

#include "engine/parameter_table.h"

constexpr int kProgramCount = 100;
constexpr int kProgramNameSize = 28;     // at most 27 characters and the terminator
constexpr int kHostProgramNameMax = 23;  // what a host's 24-byte buffer holds besides the zero

static_assert(sizeof(std::atomic<float>) == sizeof(float) &&
                  std::atomic<float>::is_always_lock_free,
              "program values are single 32-bit floats read and written whole");

// The values are read by the audio thread (program changes from MIDI) while
// the user-interface thread may write them, hence relaxed atomics. The name
// is touched by the user-interface thread only.
struct ProgramRecord {
    ProgramRecord() {
        for (std::atomic<float>& value : values) value.store(0.0f, std::memory_order_relaxed);
    }
    ProgramRecord(const ProgramRecord&) = delete;
    ProgramRecord& operator=(const ProgramRecord&) = delete;

    float value(int index) const { return values[index].load(std::memory_order_relaxed); }
    void setValue(int index, float v) { values[index].store(v, std::memory_order_relaxed); }

    std::atomic<float> values[kParamCount];
    char name[kProgramNameSize] = "Init";  // the rest of the field is zero
};
