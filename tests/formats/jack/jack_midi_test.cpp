// JACK MIDI events as the engine's messages: the short messages a VST 2.4
// host would send as VstMidiEvents pass with their bytes' bits; anything
// else is left out.
#include "formats/jack/jack_midi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(JackMidi, ShortMessagesPassAndTheRestIsLeftOut) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool passes;
        uint8_t status;
        int8_t data1, data2;
    };
    const Case cases[] = {
        {{0xB0, 74, 100}, true, 0xB0, 74, 100},
        {{0xBF, 7, 127}, true, 0xBF, 7, 127},
        {{0xC3, 12}, true, 0xC3, 12, 0},
        {{0x90, 60, 64}, true, 0x90, 60, 64},
        {{0xF8}, true, 0xF8, 0, 0},                  // clock: queued, applied as nothing
        {{0xB0, 0xFF, 0x80}, true, 0xB0, -1, -128},  // bad data bytes: the engine's to judge
        {{}, false, 0, 0, 0},                        // empty
        {{74, 100}, false, 0, 0, 0},                 // running status without its status
        {{0xF0, 0x7E, 0x7F, 0xF7}, false, 0, 0, 0},  // system exclusive
        {{0xF0, 0xF7}, false, 0, 0, 0},
        {{0xB0, 74, 100, 0}, false, 0, 0, 0},  // longer than any short message
    };
    for (const Case& c : cases) {
        ShortMidiMessage message;
        const bool passes = shortMidiMessageOf(c.bytes.data(), c.bytes.size(), message);
        EXPECT_EQ(passes, c.passes) << c.bytes.size();
        if (!passes || !c.passes) continue;
        EXPECT_EQ(message.status, c.status);
        EXPECT_EQ(message.data1, c.data1);
        EXPECT_EQ(message.data2, c.data2);
    }
    ShortMidiMessage message;
    EXPECT_FALSE(shortMidiMessageOf(nullptr, 3, message));
}

}  // namespace
