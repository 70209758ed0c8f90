// One program of the bank: the twelve parameter values and a name.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/parameter_table.h"

constexpr int kProgramCount = 100;
constexpr int kProgramNameSize = 28;     // at most 27 characters and the terminator
constexpr int kHostProgramNameMax = 23;  // what a host's 24-byte buffer holds besides the zero

static_assert(sizeof(std::atomic<float>) == sizeof(float) &&
                  std::atomic<float>::is_always_lock_free,
              "program values are single 32-bit floats read and written whole");

// A program's name, at most 27 characters. A host may rename a program on
// one thread while another reads the names, so the 28 bytes are held as
// seven 32-bit words, each written and read whole (relaxed atomics): a name
// read during a rename is at worst a mix of the two names' words, never a
// data race, and its last byte is always zero.
class ProgramName {
public:
    static constexpr int kWords = kProgramNameSize / 4;
    static_assert(kProgramNameSize % 4 == 0);

    // The whole field, terminated.
    struct Text {
        char chars[kProgramNameSize];
    };

    ProgramName() { set("Init"); }
    ProgramName(const ProgramName&) = delete;
    ProgramName& operator=(const ProgramName&) = delete;

    // Reads text no further than its terminator or its 27th character; the
    // rest of the field becomes zero.
    void set(const char* text);
    Text text() const;
    // At most maxLength characters and a terminator (text holds
    // maxLength + 1 bytes).
    void copyTo(char* target, int maxLength) const;

private:
    std::atomic<uint32_t> words[kWords];
};

// The values are read by the audio thread (program changes from MIDI) while
// the user-interface thread may write them, hence relaxed atomics.
struct ProgramRecord {
    ProgramRecord() {
        for (std::atomic<float>& value : values) value.store(0.0f, std::memory_order_relaxed);
    }
    ProgramRecord(const ProgramRecord&) = delete;
    ProgramRecord& operator=(const ProgramRecord&) = delete;

    float value(int index) const { return values[index].load(std::memory_order_relaxed); }
    void setValue(int index, float v) { values[index].store(v, std::memory_order_relaxed); }

    std::atomic<float> values[kParamCount];
    ProgramName name;
};
