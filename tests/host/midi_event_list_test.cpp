/*
 * Checks that MidiEventList lays its messages out as the VstEvents block a plug-in reads, and that
 * it is empty both when new and after clear.
 */
#include "host/midi_event_list.h"

#include <gtest/gtest.h>

namespace {

TEST(MidiEventList, BuildsTheVstEventsLayout) {
    MidiEventList list;
    list.controlChange(7, 18, 200, 300);  // out-of-range numbers are masked into MIDI
    VstEvents* events = list.events();
    ASSERT_EQ(events->numEvents, 1);
    EXPECT_EQ(events->reserved, 0);
    auto* midi = reinterpret_cast<VstMidiEvent*>(events->events[0]);
    EXPECT_EQ(midi->type, kVstMidiType);
    EXPECT_EQ(midi->byteSize, 32);
    EXPECT_EQ(midi->deltaFrames, 7);
    // Channel 18 keeps its low four bits, 18 & 15 = 2, giving 0xB0 | 2.
    EXPECT_EQ((uint8_t)midi->midiData[0], 0xB2);
    // The data bytes keep seven bits: 200 becomes 72 and 300 becomes 44.
    EXPECT_EQ((uint8_t)midi->midiData[1], 200 & 127);
    EXPECT_EQ((uint8_t)midi->midiData[2], 300 & 127);
    EXPECT_EQ(midi->midiData[3], 0);
}

TEST(MidiEventList, AnEmptyListHasNoEvents) {
    MidiEventList list;
    EXPECT_EQ(list.events()->numEvents, 0);
    list.noteOff(0, 0, 1).clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.events()->numEvents, 0);
}

}  // namespace
