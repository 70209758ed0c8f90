#include "formats/vst3/parameter_ids.h"

#include "engine/midi_control.h"

namespace {

struct MidiInputs {
    int controllers[kMaxMidiInputs];
    int count = 0;

    MidiInputs() {
        // Stops at kMaxMidiInputs - 1 entries: the last slot is kept for program change, whose id
        // is 1000 + 130 = 1130.
        for (int c = 0; c < 128 && count < kMaxMidiInputs - 1; ++c)
            if (parameterForController(c) >= 0) controllers[count++] = c;
        controllers[count++] = kProgramChangeController;
    }
};

// Built when the module loads, not at the first call: a function's static
// with a constructor is guarded by the threads library, whose copy in the
// Windows module takes a thread-local slot that unloading never returns.
// (No other static's constructor asks for it; the controller table it reads
// is constant.)
const MidiInputs inputs;

const MidiInputs& midiInputs() {
    return inputs;
}

}  // namespace

int midiInputCount() {
    return midiInputs().count;
}

int midiInputController(int k) {
    return midiInputs().controllers[k];
}

bool isMidiInputId(uint32_t id, int& controller) {
    if (id < kMidiInputParamBase) return false;
    for (int k = 0; k < midiInputCount(); ++k) {
        if (id == kMidiInputParamBase + (uint32_t)midiInputController(k)) {
            controller = midiInputController(k);
            return true;
        }
    }
    return false;
}
