// The VST 2.4 side of the editor: the rectangle, open and close, the knob
// mode, and what of the editor's requests reaches the host.
#include "formats/vst2/aeff_gui_editor.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "gui/frame.h"

namespace {

AEffGUIEditor& editorOf(MxAudio& fx) {
    return *static_cast<AEffGUIEditor*>(fx.getEditor());
}

TEST(VstEditor, AnswersItsRectangleAndIsOpenOnlyWithAFrame) {
    auto fx = makeEffect();
    AEffGUIEditor& editor = editorOf(*fx);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor.getRect(&rect));
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, 778);
    EXPECT_EQ(rect->bottom, 167);
    EXPECT_FALSE(editor.getRect(nullptr));
    EXPECT_FALSE(editor.isOpen());
    editor.idle();  // closed: nothing to do, nothing breaks
    EXPECT_FALSE(editor.onWheel(1.0f));
    ASSERT_TRUE(editor.open(nullptr));
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(editor.getFrame()->getViewSize(), CRect(0, 0, 778, 167));
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    // Left open when the effect goes: the frame goes with the editor.
    editor.open(nullptr);
}

TEST(VstEditor, KnobModeIsOneSettingForTheWholeToolkit) {
    auto fx = makeEffect();
    AEffGUIEditor& editor = editorOf(*fx);
    for (VstInt32 mode : {kCircularMode, kRelativCircularMode, kLinearMode}) {
        EXPECT_TRUE(editor.setKnobMode(mode));
        EXPECT_EQ(AEffGUIEditor::getKnobMode(), mode);
    }
    EXPECT_FALSE(editor.setKnobMode(3));
    EXPECT_FALSE(editor.setKnobMode(-1));
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), kLinearMode);
    // Through the host's dispatcher too.
    EXPECT_EQ(fx->dispatcher(effSetEditKnobMode, 0, kCircularMode, nullptr, 0), 1);
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), kCircularMode);
    editor.setKnobMode(kLinearMode);
}

// Only tags that are parameter indices of the effect (0..11) reach the host
// as begin/end edit; controls named by other tags send none. Idle while
// dragging lets the host idle.
TEST(VstEditor, GesturesReachTheHostOnlyForParameterTags) {
    const struct {
        long tag;
        bool sent;
    } cases[] = {{0, true},    {1, true},    {7, true},    {11, true}, {12, false},
                 {110, false}, {114, false}, {121, false}, {-1, false}};
    for (const auto& c : cases) {
        auto fx = makeEffect();
        AEffGUIEditor& editor = editorOf(*fx);
        FakeHost::reset();
        editor.editor().beginEdit(c.tag);
        editor.editor().endEdit(c.tag);
        EXPECT_EQ(FakeHost::count(audioMasterBeginEdit), c.sent ? 1 : 0) << c.tag;
        EXPECT_EQ(FakeHost::count(audioMasterEndEdit), c.sent ? 1 : 0) << c.tag;
        if (c.sent) {
            EXPECT_EQ(FakeHost::calls.front().index, c.tag);
        }
    }
    auto fx = makeEffect();
    FakeHost::reset();
    editorOf(*fx).editor().doIdleStuff();
    EXPECT_EQ(FakeHost::count(audioMasterIdle), 1);
}

}  // namespace
