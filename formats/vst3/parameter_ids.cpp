/*
 * Builds, on first use, one fixed list of the controllers the engine maps, and answers count,
 * lookup and id tests from it, so list positions and ids always agree.
 */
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

const MidiInputs& midiInputs() {
    static const MidiInputs inputs;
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
