// Opening and closing the window: the rectangle, the controls in their
// order, places, looks and first values, and the life of the bitmaps.
#include <gtest/gtest.h>

#include <typeinfo>

#include "editor_fixture.h"
#include "gui/knob_mode.h"

namespace {

using namespace editortest;

// A host may ask for the size before any window exists, so the rectangle has to be right without
// an open, and asking for it must not open one.
TEST(EditorRect, IsTheFaceBeforeTheFirstOpen) {
    auto audio = makeAudio();
    ERect* rect = nullptr;
    // The call hands over the address of a pointer, and the effect points it at a rectangle it
    // keeps, so the test has nothing to free.
    ASSERT_EQ(audio->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 167);
    EXPECT_EQ(rect->right, 778);
    EXPECT_FALSE(editorOf(*audio)->isOpen());
    // The flags are compared as a whole, so an extra capability flag fails just as a lost one
    // does.
    EXPECT_EQ(audio->getAeffect()->flags, effFlagsHasEditor | effFlagsCanReplacing);
}

TEST(EditorRect, OpenIdleAndCloseThroughTheDispatcher) {
    auto audio = makeAudio();
    // A null parent window is enough because the frame is headless.
    EXPECT_EQ(audio->dispatcher(effEditOpen, 0, 0, nullptr, 0.0f), 1);
    EXPECT_TRUE(editorOf(*audio)->isOpen());
    audio->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    audio->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_FALSE(editorOf(*audio)->isOpen());
    audio->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);  // idle while closed does nothing
}

using OpenedEditor = OpenEditor;

TEST_F(OpenedEditor, ShowsTheNewInstancesValues) {
    EXPECT_EQ(shownText(editor->filterTypeMenu), "LP 30dB");
    EXPECT_EQ(editor->filterTypeMenu->getCurrent(), 1);
    EXPECT_EQ(shownText(editor->distTypeMenu), "off");
    // Cutoff 0.5967 through the display's formula gives 1813.28.
    EXPECT_EQ(shownText(editor->cutoffDisplay), "1813 Hz");
    EXPECT_EQ(shownText(editor->resoDisplay), "0.60");
    EXPECT_EQ(editor->programMenu->getCurrent(), 0);
    // This is the name of program 0, which happens to read the same as the filter type above.
    EXPECT_EQ(shownText(editor->programMenu), "LP 30dB");
    // The knobs and buttons must hold the parameter's float unchanged, so these comparisons are
    // exact; only the text fields round.
    EXPECT_EQ(editor->cutoffKnob->getValue(), audio->getParameter(kParamCutoff));
    EXPECT_EQ(editor->resoKnob->getValue(), audio->getParameter(kParamReso));
    EXPECT_EQ(editor->driveKnob->getValue(), audio->getParameter(kParamDrive));
    EXPECT_EQ(editor->mixKnob->getValue(), audio->getParameter(kParamMix));
    EXPECT_EQ(editor->routingButton->getValue(), audio->getParameter(kParamDistRout));
    EXPECT_EQ(editor->bypassButton->getValue(), audio->getParameter(kParamBypass));
    EXPECT_EQ(editor->filterTypeRocker->getValue(), 0.0f);
    // Each menu is checked by its count and its last entry, at count minus one (46, 8 and 99),
    // which catches a list that is cut short or shifted.
    EXPECT_EQ(editor->filterTypeMenu->getNbEntries(), 47);
    EXPECT_EQ(entryText(editor->filterTypeMenu, 46), "FM Square");
    EXPECT_EQ(editor->distTypeMenu->getNbEntries(), 9);
    EXPECT_EQ(entryText(editor->distTypeMenu, 8), "Pow2");
    EXPECT_EQ(editor->programMenu->getNbEntries(), 100);
    EXPECT_EQ(entryText(editor->programMenu, 99), "default");
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), kLinearMode);
    // SetUp opened the window once, so a second build during that open would show here as 2.
    EXPECT_EQ(editor->controlsBuilt.load(), 1);
}

// Every view in drawing order: its class, place and tag.
TEST_F(OpenedEditor, BuildsTheControlsInOrderAtTheirPlaces) {
    struct Expected {
        const std::type_info& type;
        CRect rect;
        long tag;  // -1: a view without a tag
    };
    // Row i describes view i of the frame, so a control added, removed or moved in the build order
    // needs the same change here. Rectangles are left, top, right, bottom in face units: the first
    // knob is 61 by 61.
    const Expected expected[] = {
        {typeid(CKnob), CRect(157, 14, 218, 75), 1},
        {typeid(CKnob), CRect(319, 26, 357, 64), 2},
        {typeid(CKnob), CRect(156, 112, 194, 150), 4},
        {typeid(CKnob), CRect(294, 112, 332, 150), 6},
        {typeid(COptionMenu), CRect(78, 39, 144, 53), 110},
        {typeid(COptionMenu), CRect(78, 117, 144, 131), 111},
        {typeid(COptionMenu), CRect(437, 100, 515, 114), 119},
        {typeid(CParamDisplay), CRect(241, 39, 306, 53), -1},
        {typeid(CParamDisplay), CRect(376, 39, 441, 53), -1},
        {typeid(CRockerSwitch), CRect(50, 30, 71, 62), 112},
        {typeid(CRockerSwitch), CRect(50, 108, 71, 140), 113},
        {typeid(COnOffButton), CRect(354, 117, 369, 131), 7},
        {typeid(COnOffButton), CRect(218, 117, 233, 131), 5},
        {typeid(CKickButton), CRect(453, 0, 533, 50), 114},
        {typeid(CKickButton), CRect(489, 121, 519, 133), 115},
        {typeid(CKickButton), CRect(456, 121, 486, 133), 116},
        {typeid(CKickButton), CRect(489, 136, 519, 148), 117},
        {typeid(CKickButton), CRect(456, 136, 486, 148), 118},
        {typeid(CKickButton), CRect(426, 100, 436, 106), 120},
        {typeid(CKickButton), CRect(426, 106, 436, 112), 121},
        {typeid(CScope), CRect(563, 17, 743, 147), -1},
    };
    // This has to stop the test on a mismatch, because the loop below runs to the frame's count
    // and would otherwise read past the end of the table.
    ASSERT_EQ(frame().getNbViews(), (long)std::size(expected));
    for (long i = 0; i < frame().getNbViews(); ++i) {
        CView* view = frame().getView(i);
        const Expected& e = expected[i];
        // typeid of the dereferenced pointer gives the view's dynamic type, so a class derived
        // from the expected one fails too.
        EXPECT_EQ(typeid(*view), e.type) << i;
        EXPECT_EQ(view->getViewSize(), e.rect) << i;
        // Rows with -1 skip both the tag and the listener check; for the cutoff display the
        // missing listener is tested after the loop.
        if (auto* control = dynamic_cast<CControl*>(view); control && e.tag >= 0) {
            EXPECT_EQ(control->getTag(), e.tag) << i;
            EXPECT_EQ(control->getListener(), editor) << i;
        }
        // Only these four classes are held to being transparent; menus, displays and the scope are
        // not checked for it.
        if (dynamic_cast<CKnob*>(view) || dynamic_cast<CRockerSwitch*>(view) ||
            dynamic_cast<COnOffButton*>(view) || dynamic_cast<CKickButton*>(view)) {
            EXPECT_TRUE(view->getTransparency()) << i;
        }
    }
    EXPECT_EQ(frame().getBackground(), editor->background);
    EXPECT_EQ(editor->scope->background, editor->background);
    EXPECT_EQ(editor->cutoffDisplay->getListener(), nullptr);
}

TEST_F(OpenedEditor, KnobsAndButtonsUseTheirBitmaps) {
    for (CKnob* knob : {editor->cutoffKnob, editor->resoKnob, editor->driveKnob, editor->mixKnob}) {
        EXPECT_EQ(knob->getBackground(), editor->background);
        // The offset into the face equals the control's own corner, (157, 14) for the cutoff knob,
        // so the piece of the picture it paints is the piece it covers. A control moved without
        // its offset would show the wrong part of the face.
        EXPECT_EQ(knob->getBackOffset(), knob->getViewSize().getTopLeft());
        EXPECT_EQ(knob->getInsetValue(), 6);
    }
    EXPECT_EQ(editor->cutoffKnob->getHandleBitmap()->getResourceID(), 130);
    EXPECT_EQ(editor->resoKnob->getHandleBitmap()->getResourceID(), 129);
    EXPECT_EQ(editor->filterTypeRocker->getBackground()->getResourceID(), 131);
    EXPECT_EQ(editor->bypassButton->getBackground()->getResourceID(), 132);
    for (CBitmap* b :
         {editor->cutoffKnob->getHandleBitmap(), editor->resoKnob->getHandleBitmap(),
          editor->filterTypeRocker->getBackground(), editor->bypassButton->getBackground()})
        EXPECT_EQ(b->getTransparentColor(), (CColor{255, 255, 255, 255}));
    // These buttons have no artwork of their own: they too paint the part of the face beneath
    // them, so the same offset rule applies.
    for (CKickButton* button :
         {editor->logoButton, editor->programSaveButton, editor->programLoadButton,
          editor->bankSaveButton, editor->bankLoadButton, editor->programUpButton,
          editor->programDownButton}) {
        EXPECT_EQ(button->getBackground(), editor->background);
        EXPECT_EQ(button->getBackOffset(), button->getViewSize().getTopLeft());
    }
}

TEST_F(OpenedEditor, FieldsHaveTheirColoursStylesAndColumns) {
    struct Field {
        CParamDisplay* field;
        CColor color;
        long style;
        long perColumn;  // 0 for displays
    };
    // The column lengths split the 47 filter types into columns of 15, 15, 15 and 2, keep the 9
    // distortion types in one, and give the 100 programs five columns of 20.
    const Field fields[] = {
        {editor->filterTypeMenu, {75, 75, 75, 255}, kCheckStyle | kShadowText, 15},
        {editor->distTypeMenu, {59, 59, 59, 255}, kCheckStyle | kShadowText, 15},
        {editor->programMenu, {42, 42, 42, 255}, kCheckStyle | kShadowText, 20},
        {editor->cutoffDisplay, {73, 73, 73, 255}, kHorizontal | kShadowText, 0},
        {editor->resoDisplay, {57, 57, 57, 255}, kHorizontal | kShadowText, 0},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.field->getBackColor(), f.color);
        // The frame has the same colour as the field's background, so no outline stands out.
        EXPECT_EQ(f.field->getFrameColor(), f.color);
        EXPECT_EQ(f.field->getFontColor(), (CColor{255, 255, 255, 255}));
        EXPECT_EQ(f.field->getShadowColor(), (CColor{40, 40, 40, 255}));
        EXPECT_EQ(f.field->getFont(), kNormalFontSmall);
        EXPECT_EQ(f.field->getStyle(), f.style);
        // Zero marks a plain display, which must not reach the cast below: static_cast does no
        // check, and using a CParamDisplay as a menu is undefined.
        if (f.perColumn) {
            EXPECT_EQ(static_cast<COptionMenu*>(f.field)->getNbItemsPerColumn(), f.perColumn);
        }
    }
}

// The parameters change while no controls exist, so the new window can only get them from the
// effect as it is built. TearDown closes the editor again after each test, so a close with no
// window open must be harmless as well.
TEST_F(OpenedEditor, ClosingAndReopeningShowsTheCurrentValues) {
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    // Closing must clear the control pointers, since the controls go with the frame and a stale
    // pointer would outlive them.
    EXPECT_EQ(editor->cutoffKnob, nullptr);
    audio->setParameter(kParamCutoff, 0.25f);
    audio->setParameter(kParamFiltType, 0.085f);  // "HP 30dB"
    audio->setParameter(kParamDistType, 0.025f);  // "Tube amp"
    audio->setParameter(kParamBypass, 1.0f);
    // The call takes a non-const char pointer, hence the cast; the literal itself must not be
    // written to. It renames the current program, which is still 0, so entry 0 changes.
    audio->setProgramName(const_cast<char*>("Renamed"));
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_EQ(editor->cutoffKnob->getValue(), 0.25f);
    EXPECT_EQ(shownText(editor->cutoffDisplay), "227 Hz");
    EXPECT_EQ(shownText(editor->filterTypeMenu), "HP 30dB");
    EXPECT_EQ(shownText(editor->distTypeMenu), "Tube amp");
    EXPECT_EQ(editor->bypassButton->getValue(), 1.0f);
    EXPECT_EQ(entryText(editor->programMenu, 0), "Renamed");
}

// There is no close between the two opens, so open itself has to take down the earlier window.
TEST_F(OpenedEditor, ASecondOpenReplacesTheFirstWindow) {
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getNbViews(), 21);
    // The first frame let go of its references to the face: only the
    // editor's and the second frame's controls hold it.
    EXPECT_EQ(editor->background->getNbReference(), 13);
}

// The face is the editor's for its whole life; everything else goes with
// the frame.
TEST_F(OpenedEditor, BitmapsLiveAsLongAsTheirHolders) {
    // The editor, the frame's background, four knob bodies, seven buttons.
    EXPECT_EQ(editor->background->getNbReference(), 13);
    // The sum 1 + 1 + 4 + 7 leaves no share for the scope, which uses the face without counting a
    // reference and so relies on the editor to keep it alive.
    CBitmap* handle = editor->resoKnob->getHandleBitmap();
    EXPECT_EQ(handle->getNbReference(), 3);  // three small knobs
    // The editor has given up its own reference, so the knobs alone keep the handle alive. It goes
    // with them at the close below, after which the local pointer must not be used.
    EXPECT_EQ(editor->smallHandle, nullptr);
    editor->close();
    EXPECT_EQ(editor->background->getNbReference(), 1);
}

}  // namespace
