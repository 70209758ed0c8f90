// MIDI control inside the instance: what processEvents takes from a host's
// list, how the queue fills and overflows, and what a control tick does
// with each pending message.
#include <cstring>
#include <vector>

#include "driver_fixture.h"
#include "recording_editor.h"

namespace {

VstMidiEvent midiEvent(VstInt32 deltaFrames, uint8_t status, uint8_t data1, uint8_t data2) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = (VstInt32)sizeof event;
    event.deltaFrames = deltaFrames;
    event.midiData[0] = (char)status;
    event.midiData[1] = (char)data1;
    event.midiData[2] = (char)data2;
    return event;
}

// A host's event list; null entries stay null.
struct EventList {
    explicit EventList(std::vector<VstEvent*> pointers) : table(2 + pointers.size(), 0) {
        VstInt32 count = (VstInt32)pointers.size();
        std::memcpy(&table[0], &count, sizeof count);
        for (size_t i = 0; i < pointers.size(); ++i) table[2 + i] = (VstIntPtr)pointers[i];
    }
    VstEvents* events() { return reinterpret_cast<VstEvents*>(table.data()); }
    std::vector<VstIntPtr> table;
};

VstEvent* asEvent(VstMidiEvent& event) {
    return reinterpret_cast<VstEvent*>(&event);
}

class MidiControl : public DriverTest {
protected:
    void send(std::vector<VstMidiEvent> messages) {
        std::vector<VstEvent*> pointers;
        for (VstMidiEvent& m : messages) pointers.push_back(asEvent(m));
        EventList list(pointers);
        EXPECT_EQ(fx->processEvents(list.events()), 1);
    }
    const MidiMessage& entry(int i) const { return fx->engine().driver().midiQueue.entries[i]; }
};

TEST_F(MidiControl, AnEmptyQueueAfterConstruction) {
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
}

// The driver's quick test for pending messages agrees with the count for a
// message in any entry, with every other byte of the queue set, and with
// negative data bytes and offsets (whose high bits are set).
TEST(MidiQueueScan, FindsAMessageInAnyEntryAndNoneInAnEmptyQueue) {
    MidiQueue queue;
    EXPECT_FALSE(anyMidiPending(queue));
    for (int entry : {0, 1, 127, 255}) {
        MidiQueue one;
        one.entries[entry] = {0xB0, -1, -128, -5};
        EXPECT_TRUE(anyMidiPending(one)) << "entry " << entry;
        one.entries[entry].status = 0;
        EXPECT_FALSE(anyMidiPending(one)) << "entry " << entry << " cleared";
    }
    // Every entry, each status value, while every free entry's other bytes
    // (the padding byte included) are set.
    MidiQueue busy;
    std::memset(busy.entries, 0xff, sizeof busy.entries);
    for (MidiMessage& free : busy.entries) free.status = 0;
    EXPECT_FALSE(anyMidiPending(busy));
    for (int entry = 0; entry < kMidiQueueSize; ++entry)
        for (int status : {0x01, 0x80, 0xB0, 0xFF}) {
            busy.entries[entry].status = (uint8_t)status;
            EXPECT_EQ(anyMidiPending(busy), pendingMidiMessages(busy) != 0)
                << "entry " << entry << " status " << status;
            EXPECT_TRUE(anyMidiPending(busy)) << "entry " << entry << " status " << status;
            busy.entries[entry].status = 0;
        }
}

TEST_F(MidiControl, MessagesTakeTheFirstFreeEntries) {
    send({midiEvent(3, 0xB2, 70, 10), midiEvent(-5, 0xC0, 7, 0)});
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 2);
    EXPECT_EQ(entry(0).status, 0xB2);
    EXPECT_EQ(entry(0).data1, 70);
    EXPECT_EQ(entry(0).data2, 10);
    EXPECT_EQ(entry(0).deltaFrames, 3);
    EXPECT_EQ(entry(1).status, 0xC0);
    EXPECT_EQ(entry(1).deltaFrames, -5);

    // A freed entry is the first free one again.
    fx->engine().driver().midiQueue.entries[0].status = 0;
    fx->engine().queueMidiMessage(0x90, 60, 100, 9);
    EXPECT_EQ(entry(0).status, 0x90);
    EXPECT_EQ(entry(1).status, 0xC0);
}

TEST_F(MidiControl, AFullQueueReplacesEntryZero) {
    for (int i = 0; i < kMidiQueueSize; ++i)
        fx->engine().queueMidiMessage(0xB0, 70, (int8_t)(i % 128), i);
    ASSERT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), kMidiQueueSize);
    fx->engine().queueMidiMessage(0xB1, 71, 99, 1000);
    EXPECT_EQ(entry(0).status, 0xB1);
    EXPECT_EQ(entry(0).deltaFrames, 1000);
    EXPECT_EQ(entry(1).deltaFrames, 1);
    EXPECT_EQ(entry(255).deltaFrames, 255);
}

TEST_F(MidiControl, AZeroStatusIsNoMessageAndNeverDisplacesOne) {
    fx->engine().queueMidiMessage(0, 70, 5, 0);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
    for (int i = 0; i < kMidiQueueSize; ++i) fx->engine().queueMidiMessage(0xB0, 70, 1, i);
    fx->engine().queueMidiMessage(0, 70, 5, 0);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), kMidiQueueSize);
    EXPECT_EQ(entry(0).status, 0xB0);
}

TEST_F(MidiControl, OnlyMidiEventsAreTakenFromTheList) {
    VstMidiEvent first = midiEvent(0, 0xB0, 7, 1);
    VstMidiEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = 32;
    sysex.midiData[0] = (char)0xF0;
    VstMidiEvent unknown = midiEvent(0, 0xB0, 7, 2);
    unknown.type = 99;
    VstMidiEvent last = midiEvent(4, 0xB5, 11, 3);
    EventList list(
        {asEvent(first), nullptr, asEvent(sysex), asEvent(unknown), nullptr, asEvent(last)});
    EXPECT_EQ(fx->processEvents(list.events()), 1);
    ASSERT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 2);
    EXPECT_EQ(entry(0).data2, 1);
    EXPECT_EQ(entry(1).status, 0xB5);
    EXPECT_EQ(entry(1).deltaFrames, 4);
}

TEST_F(MidiControl, ListsWithoutEventsAreHarmless) {
    EventList empty({});
    EXPECT_EQ(fx->processEvents(empty.events()), 1);
    VstMidiEvent event = midiEvent(0, 0xB0, 7, 1);
    EventList negative({asEvent(event)});
    VstInt32 count = -1;
    std::memcpy(&negative.table[0], &count, sizeof count);
    EXPECT_EQ(fx->processEvents(negative.events()), 1);
    EXPECT_EQ(fx->processEvents(nullptr), 1);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
}

TEST_F(MidiControl, OnlyMessagesBeforeThePositionAreApplied) {
    fx->engine().queueMidiMessage(0xB0, 70, 32, 9);
    fx->engine().queueMidiMessage(0xB0, 71, 64, 10);
    fx->engine().dispatchMidi(10);
    EXPECT_EQ(fx->getParameter(kParamCutoff), 0.25f);
    EXPECT_NE(fx->getParameter(kParamReso), 0.5f);
    EXPECT_EQ(entry(0).status, 0);
    EXPECT_EQ(entry(1).status, 0xB0);
    fx->engine().dispatchMidi(11);
    EXPECT_EQ(fx->getParameter(kParamReso), 0.5f);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
}

// Every controller of the table on some channel, and neighbours that move
// nothing.
TEST_F(MidiControl, ControllersSetTheirParametersOnEveryChannel) {
    struct Case {
        int controller, parameter;
    };
    const Case table[] = {{7, kParamMix},       {11, kParamDrive},  {12, kParamDistRout},
                          {13, kParamDistType}, {70, kParamCutoff}, {71, kParamReso},
                          {72, kParamReso},     {73, kParamCutoff}, {74, kParamCutoff},
                          {75, kParamFiltType}, {91, kParamBypass}};
    int channel = 0;
    for (const Case& c : table) {
        for (int value : {0, 1, 64, 127}) {
            SCOPED_TRACE(testing::Message() << "controller " << c.controller << " value " << value);
            fx->engine().queueMidiMessage((uint8_t)(0xB0 | (channel++ & 15)), (int8_t)c.controller,
                                          (int8_t)value, 0);
            fx->engine().dispatchMidi(1);
            EXPECT_EQ(fx->getParameter(c.parameter), (float)value / 128.0f);
            EXPECT_EQ(fx->program(0).value(c.parameter), (float)value / 128.0f);
        }
    }

    float before[kParamCount];
    for (int i = 0; i < kParamCount; ++i) before[i] = fx->getParameter(i);
    for (int controller : {0, 1, 6, 8, 10, 14, 69, 76, 90, 92, 127}) {
        fx->engine().queueMidiMessage(0xB3, (int8_t)controller, 100, 0);
        fx->engine().dispatchMidi(1);
    }
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(fx->getParameter(i), before[i]) << i;
}

// MIDI moves parameters through setParameter: the editor hears of it, the
// host records no automation.
TEST_F(MidiControl, ControllersReachTheEditorButAreNotAutomation) {
    auto* editor = new RecordingEditor(fx.get());
    delete fx->getEditor();  // the instance's own editor makes way
    fx->setEditor(editor);
    FakeHost::calls.clear();
    fx->engine().queueMidiMessage(0xB0, 74, 64, 0);
    fx->engine().dispatchMidi(1);
    ASSERT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(editor->calls[0].index, kParamCutoff);
    EXPECT_EQ(editor->calls[0].value, 0.5f);
    EXPECT_EQ(FakeHost::count(audioMasterAutomate), 0);
}

TEST_F(MidiControl, ProgramChangesSelectAndUpdateTheDisplay) {
    struct Case {
        uint8_t data1;
        int program;
    };
    for (Case c :
         {Case{5, 5}, Case{0, 0}, Case{99, 99}, Case{100, 99}, Case{120, 99}, Case{127, 99}}) {
        SCOPED_TRACE(testing::Message() << "program change " << (int)c.data1);
        fx->setProgram(c.program == 3 ? 4 : 3);
        FakeHost::calls.clear();
        fx->engine().queueMidiMessage(0xCF, (int8_t)c.data1, 0, 0);
        fx->engine().dispatchMidi(1);
        EXPECT_EQ(fx->getProgram(), c.program);
        EXPECT_EQ(fx->getParameter(kParamCutoff), fx->program(c.program).value(kParamCutoff));
        EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 1);
    }
}

TEST_F(MidiControl, OtherMessagesAreConsumedWithoutEffect) {
    fx->setProgram(2);
    float before[kParamCount];
    for (int i = 0; i < kParamCount; ++i) before[i] = fx->getParameter(i);
    FakeHost::calls.clear();
    const uint8_t statuses[] = {0x90, 0x80, 0xA0, 0xD0, 0xE0, 0xF8, 0x45};
    for (uint8_t status : statuses) fx->engine().queueMidiMessage(status, 70, 100, 0);
    fx->engine().dispatchMidi(1);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
    EXPECT_EQ(fx->getProgram(), 2);
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(fx->getParameter(i), before[i]) << i;
    EXPECT_TRUE(FakeHost::calls.empty());
}

// Data bytes above 127 read as signed 8-bit values: a controller number
// then matches nothing, a value gives a negative parameter, a program
// number is outside the bank and selects nothing (the display is still
// asked to update).
TEST_F(MidiControl, DataBytesAbove127ReadAsNegative) {
    send({midiEvent(0, 0xB0, 74, 0x80), midiEvent(0, 0xB0, 74 | 0x80, 10)});
    fx->engine().dispatchMidi(1);
    EXPECT_EQ(fx->getParameter(kParamCutoff), -1.0f);

    fx->setProgram(7);
    FakeHost::calls.clear();
    send({midiEvent(0, 0xC0, 0x85, 0)});
    fx->engine().dispatchMidi(1);
    EXPECT_EQ(fx->getProgram(), 7);
    EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 1);
}

TEST_F(MidiControl, MessagesWaitWhileBypassed) {
    fx->setParameter(kParamBypass, 1.0f);
    for (int i = 0; i < 300; ++i) fx->engine().queueMidiMessage(0xB0, 70, (int8_t)(i % 128), 0);
    run(4096, 512);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), kMidiQueueSize);
    EXPECT_EQ(fx->getParameter(kParamCutoff), fx->program(0).value(kParamCutoff));

    fx->setParameter(kParamBypass, 0.0f);
    run(16, 16);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0);
    // Entry 255 holds message 255, applied last.
    EXPECT_EQ(fx->getParameter(kParamCutoff), (float)(255 % 128) / 128.0f);
}

// A message whose deltaFrames lies far beyond any block keeps its entry.
TEST_F(MidiControl, AMessageBeyondEveryTickStaysPending) {
    fx->engine().queueMidiMessage(0xB0, 70, 1, 1 << 30);
    run(44100, 512);
    EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 1);
}

}  // namespace

namespace {

// A host that sends a whole period's events before processing it in two
// blocks: the messages meant for the second block land there at their time,
// and none is left behind to fill the queue.
TEST_F(MidiControl, MessagesBeyondTheBlockLandInTheNextBlockAtTheirTime) {
    constexpr int kPeriod = 1024, kBlock = 512;
    for (int period = 0; period < 600; ++period) {
        const int8_t reso = (int8_t)(period % 100), cutoff = (int8_t)((period * 7) % 128);
        send({midiEvent(100, 0xB0, 71, (uint8_t)reso), midiEvent(900, 0xB0, 74, (uint8_t)cutoff)});
        run(kBlock, kBlock);
        EXPECT_EQ(fx->getParameter(kParamReso), (float)reso / 128.0f) << period;
        ASSERT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 1) << period;
        EXPECT_EQ(fx->engine().driver().midiQueue.entries[1].deltaFrames, 900 - kBlock);
        run(kPeriod - kBlock, kBlock);
        EXPECT_EQ(fx->getParameter(kParamCutoff), (float)cutoff / 128.0f) << period;
        ASSERT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0) << period;
    }
}

// A conforming host's message keeps its offset until it is applied: the
// same tick applies it as before, whatever the block size.
TEST_F(MidiControl, MessagesInsideTheBlockKeepTheirOffset) {
    for (int blockSize : {64, 441, 512}) {
        fx->engine().queueMidiMessage(0xB0, 74, 10, blockSize - 1);
        fx->engine().dispatchMidi(0);  // a tick before it: not yet due
        EXPECT_EQ(fx->engine().driver().midiQueue.entries[0].deltaFrames, blockSize - 1);
        run(blockSize, blockSize);
        EXPECT_EQ(pendingMidiMessages(fx->engine().driver().midiQueue), 0) << blockSize;
        EXPECT_EQ(fx->getParameter(kParamCutoff), 10.0f / 128.0f);
    }
}

}  // namespace
