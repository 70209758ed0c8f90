// The standalone program's EffectController: the editor's requests reach
// the engine, names are copied within the editor's bounds, and MIDI from
// the audio thread reaches an editor made before the audio started.
#include "formats/jack/standalone_effect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StandaloneEffect, EditorRequestsReachTheEngine) {
    StandaloneEffect effect;
    effect.setParameterFromEditor(kParamCutoff, 0.125f);
    EXPECT_EQ(effect.engine().parameter(kParamCutoff), 0.125f);
    EXPECT_EQ(effect.parameter(kParamCutoff), 0.125f);
    effect.selectProgram(12);
    EXPECT_EQ(effect.currentProgram(), 12);
    effect.selectProgram(100);  // outside the bank: ignored
    EXPECT_EQ(effect.currentProgram(), 12);
}

TEST(StandaloneEffect, ProgramNamesStayWithinTheGivenLength) {
    StandaloneEffect effect;
    char text[8];
    std::memset(text, 'x', sizeof text);
    effect.programName(3, text, 4);
    EXPECT_STREQ(text, "LP M");
    EXPECT_EQ(text[5], 'x');
    for (int index : {-1, kProgramCount}) {
        effect.programName(index, text, 7);
        EXPECT_STREQ(text, "") << index;
    }
}

TEST(StandaloneEffect, MidiChangesShowInTheOpenEditor) {
    StandaloneEffect effect;
    MxEditor& editor = effect.makeEditor();
    ASSERT_TRUE(editor.open(nullptr));
    const float frames[2][64] = {};
    const float* inputs[2] = {frames[0], frames[1]};
    float left[64], right[64];
    float* outputs[2] = {left, right};
    effect.engine().queueMidiMessage(0xB0, 74, 32, 0);
    effect.engine().process(inputs, outputs, 64);
    EXPECT_EQ(effect.engine().parameter(kParamCutoff), 0.25f);
    EXPECT_EQ(editor.cutoffKnob->getValue(), 0.25f);
    editor.close();
}

}  // namespace
