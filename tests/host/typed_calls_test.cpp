/*
 * Checks PluginHost's typed calls from the plug-in's side of the interface. The echo plug-in
 * reports every dispatcher call it gets back through the host callback, with kEchoBase added to
 * the opcode, and every MIDI event under kEventEcho. A test therefore makes a typed call and then
 * reads the host's own log to see which opcode, index, value and float arrived. Answers, texts and
 * audio are checked directly, against values the plug-in derives from what it was sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "host/plugin_host.h"
#include "tests/host/fixture_paths.h"
#include "tests/host/fixtures/echo_protocol.h"

namespace {

class EchoHost : public testing::Test {
protected:
    // The calls made while loading are cleared, so each test starts with an empty log.
    void SetUp() override {
        ASSERT_TRUE(host.load(fixturePath("vornak_fixture_echo"))) << host.error();
        host.clearCalls();
    }

    // The one dispatcher call the plug-in saw since the last clear.
    HostCall onlyEcho() {
        std::vector<HostCall> echoes;
        // The range keeps the dispatcher echoes and leaves out both the plug-in's ordinary host
        // calls and the event echoes from kEventEcho up.
        for (const HostCall& call : host.calls())
            if (call.opcode >= kEchoBase && call.opcode < kEventEcho) echoes.push_back(call);
        // ASSERT_EQ needs a function returning void, so this is an EXPECT_EQ and the empty case
        // gets a default record instead of reading past the end.
        EXPECT_EQ(echoes.size(), 1u);
        return echoes.empty() ? HostCall{} : echoes[0];
    }

    PluginHost host;
};

// One typed call and the slots it should fill. The opcode is the plain one; the loop adds
// kEchoBase before comparing.
struct DispatchCase {
    const char* name;
    std::function<void(PluginHost&)> call;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    // Only the presence of a pointer is compared, since text buffers have no address known
    // beforehand.
    bool hasPointer;
};

// Every typed call reaches the dispatcher with its opcode and its arguments
// in the slots the interface gives them.
TEST_F(EchoHost, TypedCallsSendTheirOpcodeAndArguments) {
    // The slot differs by call: the sample rate travels in opt, the block size in value, and
    // getProgramNameIndexed(5, 3) puts 5 in index and 3 in value.
    const DispatchCase cases[] = {
        {"open", [](PluginHost& h) { h.open(); }, effOpen, 0, 0, 0, false},
        {"setSampleRate", [](PluginHost& h) { h.setSampleRate(48000); }, effSetSampleRate, 0, 0,
         48000, false},
        {"setBlockSize", [](PluginHost& h) { h.setBlockSize(512); }, effSetBlockSize, 0, 512, 0,
         false},
        {"mainsOn", [](PluginHost& h) { h.mainsChanged(true); }, effMainsChanged, 0, 1, 0, false},
        {"mainsOff", [](PluginHost& h) { h.mainsChanged(false); }, effMainsChanged, 0, 0, 0, false},
        {"setProgram", [](PluginHost& h) { h.setProgram(2); }, effSetProgram, 0, 2, 0, false},
        {"getProgram", [](PluginHost& h) { h.getProgram(); }, effGetProgram, 0, 0, 0, false},
        {"setProgramName", [](PluginHost& h) { h.setProgramName("abc"); }, effSetProgramName, 0, 0,
         0, true},
        {"getProgramName", [](PluginHost& h) { h.getProgramName(); }, effGetProgramName, 0, 0, 0,
         true},
        {"getProgramNameIndexed", [](PluginHost& h) { h.getProgramNameIndexed(5, 3); },
         effGetProgramNameIndexed, 5, 3, 0, true},
        {"paramName", [](PluginHost& h) { h.getParameterName(7); }, effGetParamName, 7, 0, 0, true},
        {"paramLabel", [](PluginHost& h) { h.getParameterLabel(8); }, effGetParamLabel, 8, 0, 0,
         true},
        {"paramDisplay", [](PluginHost& h) { h.getParameterDisplay(9); }, effGetParamDisplay, 9, 0,
         0, true},
        {"canBeAutomated", [](PluginHost& h) { h.canBeAutomated(3); }, effCanBeAutomated, 3, 0, 0,
         false},
        {"canDo", [](PluginHost& h) { h.canDo("yes"); }, effCanDo, 0, 0, 0, true},
        {"effectName", [](PluginHost& h) { h.getEffectName(); }, effGetEffectName, 0, 0, 0, true},
        {"vendor", [](PluginHost& h) { h.getVendorString(); }, effGetVendorString, 0, 0, 0, true},
        {"product", [](PluginHost& h) { h.getProductString(); }, effGetProductString, 0, 0, 0,
         true},
        {"vendorVersion", [](PluginHost& h) { h.getVendorVersion(); }, effGetVendorVersion, 0, 0, 0,
         false},
        {"category", [](PluginHost& h) { h.getPlugCategory(); }, effGetPlugCategory, 0, 0, 0,
         false},
        {"tailSize", [](PluginHost& h) { h.getTailSize(); }, effGetTailSize, 0, 0, 0, false},
        {"vstVersion", [](PluginHost& h) { h.getVstVersion(); }, effGetVstVersion, 0, 0, 0, false},
        {"editGetRect", [](PluginHost& h) { h.editGetRect(); }, effEditGetRect, 0, 0, 0, true},
        {"editOpen", [](PluginHost& h) { h.editOpen((void*)0x1234); }, effEditOpen, 0, 0, 0, true},
        {"editClose", [](PluginHost& h) { h.editClose(); }, effEditClose, 0, 0, 0, false},
        {"editIdle", [](PluginHost& h) { h.editIdle(); }, effEditIdle, 0, 0, 0, false},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // onlyEcho expects a single echo, so the previous case's call must be gone.
        host.clearCalls();
        c.call(host);
        HostCall echo = onlyEcho();
        EXPECT_EQ(echo.opcode, kEchoBase + c.opcode);
        EXPECT_EQ(echo.index, c.index);
        EXPECT_EQ(echo.value, c.value);
        EXPECT_EQ(echo.opt, c.opt);
        EXPECT_EQ(echo.hadPointer, c.hasPointer);
    }
}

TEST_F(EchoHost, AnswersAndTextsComeBackFromThePlugin) {
    EXPECT_EQ(host.getVendorVersion(), kEchoAnswerBase + effGetVendorVersion);
    EXPECT_EQ(host.getTailSize(), kEchoAnswerBase + effGetTailSize);
    // The plug-in writes the opcode, index and value it received into the text, so "op7 i9 v0"
    // shows that effGetParamDisplay arrived for parameter 9.
    EXPECT_EQ(host.getParameterDisplay(9), "op7 i9 v0");
    EXPECT_EQ(host.getProgramNameIndexed(5, 3), "op29 i5 v3");
    EXPECT_EQ(host.getEffectName(), "op45 i0 v0");
    EXPECT_EQ(host.canDo("yes"), 1);
    // A shortened word gets -1, so the text must reach the plug-in whole.
    EXPECT_EQ(host.canDo("ye"), -1);
    host.setProgram(2);
    EXPECT_EQ(host.getProgram(), 2);
    auto rect = host.editGetRect();
    ASSERT_TRUE(rect.has_value());
    // Four different numbers, so that two swapped edges would show.
    EXPECT_EQ(rect->top, 1);
    EXPECT_EQ(rect->left, 2);
    EXPECT_EQ(rect->bottom, 3);
    EXPECT_EQ(rect->right, 4);
}

TEST_F(EchoHost, CloseSendsEffCloseOnceAndForgetsTheRecord) {
    EXPECT_EQ(host.close(), 1);
    EXPECT_FALSE(host.isLoaded());
    EXPECT_EQ(host.callsWith(kEchoBase + effClose).size(), 1u);
    // Without an instance close sends nothing and returns 0; the log stays readable, and its count
    // remains one.
    EXPECT_EQ(host.close(), 0);
    EXPECT_EQ(host.callsWith(kEchoBase + effClose).size(), 1u);
}

TEST_F(EchoHost, ParametersGoThroughTheRecordsEntries) {
    // 0.625 is exact in binary, so the float can be compared for equality.
    host.setParameter(2, 0.625f);
    EXPECT_EQ(host.getParameter(2), 0.625f);
    EXPECT_EQ(host.getParameter(99), -1.0f);  // passed through unchecked
}

TEST_F(EchoHost, EventsArriveInTheInterfaceLayout) {
    MidiEventList events;
    events.controlChange(3, 1, 7, 100).programChange(10, 15, 42).noteOn(0, 0, 60, 127);
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = 32;
    sysex.deltaFrames = 5;
    events.addRaw(sysex);
    EXPECT_EQ(host.processEvents(events), 1);

    auto seen = host.callsWith(kEventEcho);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].index, 3);
    // The echo packs the three MIDI bytes into one number: 0xB0 | channel 1, controller 7, and 100
    // = 0x64.
    EXPECT_EQ(seen[0].value, 0xB10764);
    EXPECT_EQ(seen[1].index, 10);
    // A program change has one data byte, 42 = 0x2A, so the last byte is zero.
    EXPECT_EQ(seen[1].value, 0xCF2A00);
    EXPECT_EQ(seen[2].value, 0x903C7F);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[(size_t)i].opt, (float)kVstMidiType);
    // The echo's index carries deltaFrames and its opt the event type, which is how the raw event
    // is recognised after the three MIDI ones.
    EXPECT_EQ(seen[3].index, 5);
    EXPECT_EQ(seen[3].opt, (float)kVstSysExType);
}

TEST_F(EchoHost, ProcessesSeparateAndInPlaceBuffers) {
    AudioBuffers buffers(2, 2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i) buffers.input(c)[i] = (float)i;
    // NaN marks samples the plug-in has not written, as no result of this ramp can be NaN.
    buffers.fillOutputs(NAN);

    ASSERT_TRUE(host.processReplacing(buffers, 48));
    for (int c = 0; c < 2; ++c) {
        // The plug-in doubles the input and adds the channel number, so frame 47 gives 94 on
        // channel 0 and 95 on channel 1.
        EXPECT_EQ(buffers.output(c)[47], 47.0f * 2 + (float)c);
        EXPECT_TRUE(std::isnan(buffers.output(c)[48]));  // beyond the frames asked for
        EXPECT_EQ(buffers.input(c)[47], 47.0f);          // inputs untouched
    }

    ASSERT_TRUE(host.processReplacingInPlace(buffers, 64));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(buffers.output(c)[63], 63.0f * 2 + (float)c);
        // The caller's input keeps its ramp even for the in-place run; the result, 126 or 127
        // here, appears in the output.
        EXPECT_EQ(buffers.input(c)[63], 63.0f);
    }
}

TEST_F(EchoHost, RefusesBuffersThePluginWouldOverrun) {
    // The arguments are inputs, outputs and frames. The plug-in takes two channels each way, so
    // one input, or one output below, is too few.
    AudioBuffers oneChannel(1, 2, 16);
    EXPECT_FALSE(host.processReplacing(oneChannel, 16));
    AudioBuffers monoOut(2, 1, 16);
    EXPECT_FALSE(host.processReplacing(monoOut, 16));
    EXPECT_FALSE(host.processReplacingInPlace(monoOut, 16));
    AudioBuffers stereo(2, 2, 16);
    // One frame more than the buffers hold is refused, and so is a negative count, while zero
    // frames is a valid call.
    EXPECT_FALSE(host.processReplacing(stereo, 17));
    EXPECT_FALSE(host.processReplacing(stereo, -1));
    EXPECT_TRUE(host.processReplacing(stereo, 0));
}

}  // namespace
