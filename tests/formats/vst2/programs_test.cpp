// Parameters and programs as the host, MIDI and the editor see them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/factory_bank.h"
#include "fake_host.h"
#include "recording_editor.h"

namespace {

// The buffer is 8 bytes longer than the host's and filled with a marker. The byte just past the
// host's size must still hold it afterwards, which catches an effect that writes one byte too
// many. The returned string ends at the terminator the effect wrote.
std::string programName(MxAudio& fx) {
    char buffer[kVstMaxProgNameLen + 8];
    std::memset(buffer, 'x', sizeof buffer);
    fx.dispatcher(effGetProgramName, 0, 0, buffer, 0.0f);
    EXPECT_EQ(buffer[kVstMaxProgNameLen], 'x') << "wrote past the host's 24 bytes";
    return buffer;
}

TEST(Parameters, AfterConstructionProgramZeroIsCurrent) {
    auto fx = makeEffect();
    EXPECT_EQ(fx->getProgram(), 0);
    EXPECT_EQ(programName(*fx), "LP 30dB");
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(fx->getParameter(i), factoryBank[0].values[i]) << i;
    // A literal beside the table comparison, so a change to the factory table itself is noticed
    // too.
    EXPECT_EQ(fx->getParameter(kParamFiltType), 0.015f);
}

TEST(Parameters, StoresIntoParamsAndTheCurrentProgramUnclamped) {
    auto fx = makeEffect();
    fx->setProgram(3);
    // -3 and 7.5 lie outside the usual 0 to 1 and must come back as they were given, from the
    // effect and from the stored program.
    for (float value : {0.25f, -3.0f, 7.5f}) {
        fx->setParameter(kParamCutoff, value);
        EXPECT_EQ(fx->getParameter(kParamCutoff), value);
        EXPECT_EQ(fx->program(3).value(kParamCutoff), value);
    }
    // The next program keeps its factory value: a store reaches the current program only.
    EXPECT_EQ(fx->program(4).value(kParamCutoff), factoryBank[4].values[kParamCutoff]);
}

TEST(Parameters, IndicesOutsideTheTableStoreNothingButReachTheEditor) {
    auto fx = makeEffect();
    auto* editor = new RecordingEditor(fx.get());
    delete fx->getEditor();  // the instance's own editor makes way
    fx->setEditor(editor);
    // 12 is the first index past the table. Reading any of these gives 0, yet the editor is still
    // told of every call.
    for (VstInt32 index : {12, -1, 1000}) {
        fx->setParameter(index, 0.75f);
        EXPECT_EQ(fx->getParameter(index), 0.0f);
    }
    ASSERT_EQ(editor->calls.size(), 3u);
    EXPECT_EQ(editor->calls[0].index, 12);
    EXPECT_EQ(editor->calls[0].value, 0.75f);
    // Goes through the whole bank, since a store with a bad index could land in any program.
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i)
            ASSERT_EQ(fx->program(p).value(i), factoryBank[p].values[i]);
}

TEST(Parameters, NamesAndLabels) {
    auto fx = makeEffect();
    const char* names[] = {"FiltType", "Cutoff", "Reso", "DistType", "Drive", "DistRout",
                           "Mix",      "Bypass", "-",    "-",        "-",     "-"};
    const char* labels[] = {"Type", "Hz", "Q", "Type", "dB", "-", "-", "-", "-", "-", "-", "-"};
    for (int i = 0; i < kParamCount; ++i) {
        char text[kVstMaxParamStrLen];
        fx->dispatcher(effGetParamName, i, 0, text, 0.0f);
        EXPECT_STREQ(text, names[i]);
        fx->dispatcher(effGetParamLabel, i, 0, text, 0.0f);
        EXPECT_STREQ(text, labels[i]);
    }
    char untouched[kVstMaxParamStrLen] = "keep";
    // An index outside the table leaves the host's buffer as it was, for all three text requests.
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        fx->dispatcher(opcode, 12, 0, untouched, 0.0f);
        fx->dispatcher(opcode, -1, 0, untouched, 0.0f);
        EXPECT_STREQ(untouched, "keep");
        // A host that passes no buffer gets an answer without a write.
        EXPECT_EQ(fx->dispatcher(opcode, 0, 0, nullptr, 0.0f), 0);
    }
}

TEST(Programs, SelectionOutsideTheBankIsIgnored) {
    auto fx = makeEffect();
    fx->setProgram(5);
    // Tried by direct call and through the dispatcher, where the program number travels in the
    // value argument rather than in the index.
    for (VstInt32 program : {100, -1, 1 << 30}) {
        fx->setProgram(program);
        EXPECT_EQ(fx->getProgram(), 5);
        fx->dispatcher(effSetProgram, 0, program, nullptr, 0.0f);
        EXPECT_EQ(fx->getProgram(), 5);
    }
    EXPECT_EQ(fx->getParameter(kParamReso), factoryBank[5].values[kParamReso]);
    // 99 is the last valid program, so the bank's upper edge is accepted while 100 above is not.
    fx->dispatcher(effSetProgram, 0, 99, nullptr, 0.0f);
    EXPECT_EQ(fx->getProgram(), 99);
    EXPECT_EQ(programName(*fx), "default");
}

TEST(Programs, SelectionAppliesEveryValueThroughSetParameter) {
    auto fx = makeEffect();
    auto* editor = new RecordingEditor(fx.get());
    delete fx->getEditor();  // the instance's own editor makes way
    fx->setEditor(editor);
    fx->setProgram(63);
    // One call per parameter, in index order. An editor that only listens to setParameter
    // therefore follows a program change completely.
    ASSERT_EQ(editor->calls.size(), (size_t)kParamCount);
    for (int i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(editor->calls[(size_t)i].index, i);
        EXPECT_EQ(editor->calls[(size_t)i].value, factoryBank[63].values[i]);
        EXPECT_EQ(fx->getParameter(i), factoryBank[63].values[i]);
    }
    // Selecting a program does not by itself ask the host to refresh its display.
    EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 0);
}

TEST(Programs, EditsStayWithTheirProgram) {
    auto fx = makeEffect();
    fx->setProgram(3);
    fx->setParameter(kParamCutoff, 0.25f);
    // Leaving program 3 and coming back shows that the edit was kept in the program itself and was
    // not lost when the values of program 4 were applied.
    fx->setProgram(4);
    EXPECT_EQ(fx->getParameter(kParamCutoff), factoryBank[4].values[kParamCutoff]);
    fx->setProgram(3);
    EXPECT_EQ(fx->getParameter(kParamCutoff), 0.25f);
}

TEST(Programs, NamesKeep27CharactersAndHostsSee23) {
    auto fx = makeEffect();
    fx->setProgram(7);
    char longName[] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    // Of the 30 characters, 27 are stored, ending in "z0". The host's 24-byte buffer takes 23 of
    // them and the terminator, ending in "w".
    fx->dispatcher(effSetProgramName, 0, 0, longName, 0.0f);
    EXPECT_EQ(std::string(fx->program(7).name.text().chars), "abcdefghijklmnopqrstuvwxyz0");
    EXPECT_EQ(programName(*fx), "abcdefghijklmnopqrstuvw");

    char buffer[kVstMaxProgNameLen];
    EXPECT_EQ(fx->dispatcher(effGetProgramNameIndexed, 7, 0, buffer, 0.0f), 1);
    EXPECT_STREQ(buffer, "abcdefghijklmnopqrstuvw");
    // The neighbouring program keeps its factory name: renaming affects the current program, here
    // 7.
    EXPECT_STREQ(fx->program(6).name.text().chars, "LP Elliptic");

    char shortName[] = "Mine";
    fx->setProgramName(shortName);
    EXPECT_EQ(programName(*fx), "Mine");
}

TEST(Programs, IndexedNamesAnswerOnlyInsideTheBank) {
    auto fx = makeEffect();
    char buffer[kVstMaxProgNameLen] = "keep";
    // The answer is 1 only when a name was written. Indices past either end give 0 and leave the
    // buffer alone, and so does a valid index without a buffer.
    EXPECT_EQ(fx->dispatcher(effGetProgramNameIndexed, 100, 0, buffer, 0.0f), 0);
    EXPECT_EQ(fx->dispatcher(effGetProgramNameIndexed, -1, 0, buffer, 0.0f), 0);
    EXPECT_STREQ(buffer, "keep");
    // The category (value) is ignored.
    EXPECT_EQ(fx->dispatcher(effGetProgramNameIndexed, 42, 3, buffer, 0.0f), 1);
    EXPECT_STREQ(buffer, "VOC Male2");
    EXPECT_EQ(fx->dispatcher(effGetProgramNameIndexed, 42, 0, nullptr, 0.0f), 0);
}

}  // namespace
