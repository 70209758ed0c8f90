// MIDI control of the built plug-in, as a host delivers it: effProcessEvents
// before each block, applied at the control ticks of the blocks that follow.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/integration/plugin_under_test.h"

namespace {

constexpr VstInt32 kFiltType = 0, kCutoff = 1, kReso = 2, kDistType = 3, kDrive = 4, kDistRout = 5,
                   kMix = 6, kBypass = 7;

class MidiThroughTheBinary : public VornakInstance {
protected:
    void SetUp() override {
        VornakInstance::SetUp();
        startStreaming(44100, 512);
    }

    void processBlock(VstInt32 frames = 512) {
        AudioBuffers buffers(2, 2, frames);
        for (VstInt32 i = 0; i < frames; ++i) {
            buffers.input(0)[i] = 0.25f * (float)((i % 50) - 25) / 25.0f;
            buffers.input(1)[i] = -buffers.input(0)[i];
        }
        ASSERT_TRUE(host.processReplacing(buffers, frames));
    }

    // Sends one list and processes one block.
    void deliver(MidiEventList& events, VstInt32 frames = 512) {
        EXPECT_EQ(host.processEvents(events), 1);
        processBlock(frames);
    }

    // Whether a block of signal comes out bit for bit as it went in.
    bool passesUnchanged() {
        AudioBuffers buffers(2, 2, 256);
        for (VstInt32 i = 0; i < 256; ++i) buffers.input(0)[i] = buffers.input(1)[i] = 0.3f;
        EXPECT_TRUE(host.processReplacing(buffers, 256));
        return std::memcmp(buffers.input(0), buffers.output(0), 256 * sizeof(float)) == 0 &&
               std::memcmp(buffers.input(1), buffers.output(1), 256 * sizeof(float)) == 0;
    }

    size_t displayUpdates() { return host.callsWith(audioMasterUpdateDisplay).size(); }
};

TEST_F(MidiThroughTheBinary, EveryControllerOfTheTableOnAnyChannel) {
    struct Case {
        int controller;
        VstInt32 parameter;
        int value;
    };
    // Bypass last: it stops the ticks of the blocks after it.
    const Case table[] = {{7, kMix, 100},     {11, kDrive, 3},   {12, kDistRout, 90},
                          {13, kDistType, 2}, {70, kCutoff, 10}, {71, kReso, 20},
                          {72, kReso, 30},    {73, kCutoff, 40}, {74, kCutoff, 64},
                          {75, kFiltType, 5}, {91, kBypass, 127}};
    int channel = 3;
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "controller " << c.controller);
        MidiEventList events;
        events.controlChange(0, channel, c.controller, c.value);
        channel = (channel + 5) % 16;
        deliver(events);
        EXPECT_EQ(host.getParameter(c.parameter), (float)c.value / 128.0f);
    }
}

TEST_F(MidiThroughTheBinary, ControllerValue127IsJustBelowOne) {
    MidiEventList events;
    events.controlChange(0, 0, 7, 127);
    deliver(events);
    EXPECT_EQ(host.getParameter(kMix), 0.9921875f);
    // Not automation: the host hears nothing of it.
    EXPECT_TRUE(host.callsWith(audioMasterAutomate).empty());
}

TEST_F(MidiThroughTheBinary, Controller91SwitchesBypassAbove64) {
    MidiEventList half;
    half.controlChange(0, 9, 91, 64);
    deliver(half);
    EXPECT_EQ(host.getParameter(kBypass), 0.5f);
    EXPECT_FALSE(passesUnchanged());

    MidiEventList above;
    above.controlChange(0, 9, 91, 65);
    deliver(above);
    EXPECT_EQ(host.getParameter(kBypass), 0.5078125f);
    EXPECT_TRUE(passesUnchanged());
}

TEST_F(MidiThroughTheBinary, ProgramChangesSelectProgramsAndUpdateTheHostsDisplay) {
    MidiEventList five;
    five.programChange(0, 2, 5);
    deliver(five);
    EXPECT_EQ(host.getProgram(), 5);
    EXPECT_EQ(host.getProgramName(), "LP FatOct");
    EXPECT_EQ(displayUpdates(), 1u);

    MidiEventList beyond;
    beyond.programChange(0, 15, 120);
    deliver(beyond);
    EXPECT_EQ(host.getProgram(), 99);
    EXPECT_EQ(host.getProgramName(), "default");
    EXPECT_EQ(displayUpdates(), 2u);
}

TEST_F(MidiThroughTheBinary, NotesAreConsumedWithoutEffect) {
    std::vector<float> before;
    for (VstInt32 i = 0; i < 12; ++i) before.push_back(host.getParameter(i));
    MidiEventList events;
    events.noteOn(0, 0, 60, 100).noteOff(10, 0, 60).add(20, 0xE0, 0, 64).add(30, 0xA0, 60, 5);
    host.clearCalls();
    deliver(events);
    for (VstInt32 i = 0; i < 12; ++i) EXPECT_EQ(host.getParameter(i), before[(size_t)i]) << i;
    EXPECT_EQ(host.getProgram(), 0);
    EXPECT_EQ(displayUpdates(), 0u);
}

// 16-sample blocks at 44100 Hz: ticks at sample 0 of the first block and 12
// of the third; the second block has none.
TEST_F(MidiThroughTheBinary, AMessageInABlockWithoutTickWaitsForTheNextTick) {
    host.setBlockSize(16);
    float cutoff = host.getParameter(kCutoff);
    processBlock(16);
    MidiEventList events;
    events.controlChange(10, 0, 74, 64);
    deliver(events, 16);
    EXPECT_EQ(host.getParameter(kCutoff), cutoff);
    processBlock(16);
    EXPECT_EQ(host.getParameter(kCutoff), 0.5f);
}

TEST_F(MidiThroughTheBinary, TheLaterOfTwoMessagesAtOneTickWins) {
    MidiEventList events;
    events.controlChange(3, 0, 70, 10).controlChange(5, 0, 70, 20);
    deliver(events);
    EXPECT_EQ(host.getParameter(kCutoff), 20.0f / 128.0f);
}

// While bypassed no tick runs: 256 messages wait, the 257th replaces the
// first (entry 0), and after the bypass all that wait are applied.
TEST_F(MidiThroughTheBinary, TheQueueHolds256MessagesWhileBypassed) {
    host.setParameter(kBypass, 1.0f);
    float mix = host.getParameter(kMix);
    MidiEventList events;
    events.controlChange(0, 0, 7, 10);  // the first, replaced
    for (int i = 1; i < 256; ++i) events.controlChange(i, 0, 70, i % 128);
    events.controlChange(300, 0, 71, 99);  // the 257th, into entry 0
    deliver(events);
    processBlock();
    EXPECT_EQ(host.getParameter(kMix), mix);

    host.setParameter(kBypass, 0.0f);
    processBlock();
    EXPECT_EQ(host.getParameter(kMix), mix);
    EXPECT_EQ(host.getParameter(kReso), 99.0f / 128.0f);
    EXPECT_EQ(host.getParameter(kCutoff), (float)(255 % 128) / 128.0f);
}

// Counted through the display updates: 257 program changes while bypassed
// come out as 256.
TEST_F(MidiThroughTheBinary, ExactlyTheQueuedMessagesAreAppliedAfterTheBypass) {
    host.setParameter(kBypass, 1.0f);
    MidiEventList events;
    for (int i = 0; i < 257; ++i) events.programChange(0, i % 16, 1 + i % 50);
    deliver(events);
    EXPECT_EQ(displayUpdates(), 0u);
    host.setParameter(kBypass, 0.0f);
    processBlock();
    EXPECT_EQ(displayUpdates(), 256u);
}

// A list as hosts may build it: null entries, system exclusive and unknown
// event types between the channel messages.
TEST_F(MidiThroughTheBinary, OtherEventTypesAndNullEntriesAreSkipped) {
    struct SysexEvent {  // the 64-bit system-exclusive event layout
        VstInt32 type, byteSize, deltaFrames, flags, dumpBytes;
        VstIntPtr reserved1;
        char* sysexDump;
        VstIntPtr reserved2;
    };
    char dump[] = {(char)0xF0, 0x7E, 0x7F, 0x09, 0x01, (char)0xF7};
    SysexEvent sysex = {kVstSysExType, (VstInt32)(sizeof(SysexEvent) - 8), 0, 0, 6, 0, dump, 0};
    VstEvent unknown{};
    unknown.type = 42;
    unknown.byteSize = 24;

    MidiEventList channelMessages;
    channelMessages.controlChange(0, 0, 74, 64).controlChange(1, 1, 71, 32);
    VstEvents* real = channelMessages.events();

    std::vector<VstIntPtr> table = {0,
                                    0,
                                    0,
                                    (VstIntPtr)&sysex,
                                    (VstIntPtr)real->events[0],
                                    (VstIntPtr)&unknown,
                                    0,
                                    (VstIntPtr)real->events[1],
                                    0};
    VstInt32 count = (VstInt32)table.size() - 2;
    std::memcpy(&table[0], &count, sizeof count);
    EXPECT_EQ(host.processEvents(reinterpret_cast<VstEvents*>(table.data())), 1);
    processBlock();
    EXPECT_EQ(host.getParameter(kCutoff), 0.5f);
    EXPECT_EQ(host.getParameter(kReso), 0.25f);

    // A negative count holds nothing.
    count = -7;
    std::memcpy(&table[0], &count, sizeof count);
    table[4] = (VstIntPtr)real->events[0];
    EXPECT_EQ(host.processEvents(reinterpret_cast<VstEvents*>(table.data())), 1);
    host.setParameter(kCutoff, 0.125f);
    processBlock();
    EXPECT_EQ(host.getParameter(kCutoff), 0.125f);
}

}  // namespace
