// The editor's life cycle: the face loaded once, the frame and every control
// built at each opening and deleted at each closing.
#include "editor/mx_editor.h"

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "editor/display_text.h"
#include "editor/editor_layout.h"
#include "editor/menu_values.h"
#include "editor/web_page.h"
#include "plugin/file_chooser.h"
#include "plugin/mx_audio.h"

MxEditor::MxEditor(MxAudio* effect) : AEffGUIEditor(effect), pageOpener(openWebPage) {
    background = new CBitmap(kFaceBitmap);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = (VstInt16)background->getHeight();
    rect.right = (VstInt16)background->getWidth();
}

MxEditor::~MxEditor() {
    // A window the host never closed goes with the editor; nobody may touch
    // its controls from now on.
    gate.shut();
    background->forget();
    background = nullptr;
}

MxAudio& MxEditor::audio() const {
    return *static_cast<MxAudio*>(effect);
}

bool MxEditor::open(void* systemWindow) {
    // A second open without a close replaces the first window.
    if (frame) close();
    frame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), systemWindow,
                       this);
    AEffGUIEditor::open(systemWindow);
    setKnobMode(kLinearMode);
    buildControls();
    gate.open();
    // A change on another thread between buildControls reading a value and
    // the gate opening found the gate shut: read every value once more.
    for (VstInt32 index = 0; index <= kParamBypass; ++index) setParameter(index, 0.0f);
    return true;
}

void MxEditor::close() {
    gate.shut();
    if (frame) {
        delete frame;
        frame = nullptr;
    }
    forgetControls();
    AEffGUIEditor::close();
}

void MxEditor::forgetControls() {
    cutoffKnob = resoKnob = driveKnob = mixKnob = nullptr;
    filterTypeMenu = distTypeMenu = programMenu = nullptr;
    cutoffDisplay = resoDisplay = nullptr;
    filterTypeRocker = distTypeRocker = nullptr;
    bypassButton = routingButton = nullptr;
    logoButton = programLoadButton = programSaveButton = nullptr;
    bankLoadButton = bankSaveButton = programUpButton = programDownButton = nullptr;
    scope = nullptr;
}

void MxEditor::addKnob(CKnob*& knob, const CRect& size, long tag, CBitmap* handle) {
    knob = new CKnob(size, this, tag, background, handle, size.getTopLeft());
    knob->setTransparency(true);
    knob->setInsetValue(layout::knobInset);
    knob->setValue(audio().getParameter(tag));
    frame->addView(knob);
}

// The menus and the displays share one look: a box of one colour without a
// visible border, white text over a dark shadow.
static void styleField(CParamDisplay* field, const CColor& color) {
    field->setShadowColor(layout::shadowColor);
    field->setFont(kNormalFontSmall);
    field->setFontColor(layout::textColor);
    field->setBackColor(color);
    field->setFrameColor(color);
}

COptionMenu* MxEditor::addMenu(const CRect& size, long tag, const CColor& color,
                               long itemsPerColumn) {
    auto* menu = new COptionMenu(size, this, tag, nullptr, nullptr, kCheckStyle | kShadowText);
    styleField(menu, color);
    menu->setNbItemsPerColumn(itemsPerColumn);
    return menu;
}

CParamDisplay* MxEditor::addDisplay(const CRect& size, const CColor& color, float value,
                                    CParamDisplay::StringConvert convert) {
    auto* display = new CParamDisplay(size, nullptr, kHorizontal | kShadowText);
    styleField(display, color);
    display->setValue(value);
    display->setStringConvert(convert);
    frame->addView(display);
    return display;
}

CRockerSwitch* MxEditor::addRocker(const CPoint& at, long tag) {
    const CRect size(at, CPoint(rockerBitmap->getWidth(), rockerBitmap->getHeight() / 3));
    auto* rocker = new CRockerSwitch(size, this, tag, layout::rockerFrameHeight, rockerBitmap,
                                     CPoint(0, 0), kVertical);
    rocker->setTransparency(true);
    frame->addView(rocker);
    return rocker;
}

COnOffButton* MxEditor::addOnOff(const CPoint& at, long tag) {
    const CRect size(at, CPoint(switchBitmap->getWidth(), switchBitmap->getHeight() / 2));
    auto* button = new COnOffButton(size, this, tag, switchBitmap, 0);
    button->setTransparency(true);
    button->setValue(audio().getParameter(tag));
    frame->addView(button);
    return button;
}

CKickButton* MxEditor::addKick(const CRect& size, long tag) {
    auto* button = new CKickButton(size, this, tag, 0, background, size.getTopLeft());
    button->setTransparency(true);
    frame->addView(button);
    return button;
}

// The order of addView is the drawing order; no two controls overlap.
void MxEditor::buildControls() {
    frame->removeAll(false);
    controlsBuilt.store(1, std::memory_order_relaxed);
    frame->setBackground(background);

    smallHandle = new CBitmap(kSmallHandleBitmap);
    largeHandle = new CBitmap(kLargeHandleBitmap);
    rockerBitmap = new CBitmap(kRockerBitmap);
    switchBitmap = new CBitmap(kSwitchBitmap);
    for (CBitmap* bitmap : {smallHandle, largeHandle, rockerBitmap, switchBitmap})
        bitmap->setTransparentColor(layout::transparentWhite);

    addKnob(cutoffKnob, layout::cutoffKnob, kTagCutoffKnob, largeHandle);
    addKnob(resoKnob, layout::resoKnob, kTagResoKnob, smallHandle);
    addKnob(driveKnob, layout::driveKnob, kTagDriveKnob, smallHandle);
    addKnob(mixKnob, layout::mixKnob, kTagMixKnob, smallHandle);

    filterTypeMenu = addMenu(layout::filterTypeMenu, kTagFilterTypeMenu,
                             layout::filterTypeMenuColor, layout::typeMenuItemsPerColumn);
    if (filterTypeMenu) {
        for (const char* name : filterTypeNames) filterTypeMenu->addEntry(name);
        filterTypeMenu->setCurrent(menuEntryOf(audio().getParameter(kParamFiltType)));
        frame->addView(filterTypeMenu);
    }
    distTypeMenu = addMenu(layout::distTypeMenu, kTagDistTypeMenu, layout::distTypeMenuColor,
                           layout::typeMenuItemsPerColumn);
    if (distTypeMenu) {
        for (const char* name : distortionTypeNames) distTypeMenu->addEntry(name);
        distTypeMenu->setCurrent(menuEntryOf(audio().getParameter(kParamDistType)));
        frame->addView(distTypeMenu);
    }
    programMenu = addMenu(layout::programMenu, kTagProgramMenu, layout::programMenuColor,
                          layout::programMenuItemsPerColumn);
    if (programMenu) {
        char name[256];
        for (VstInt32 i = 0; i < kProgramCount; ++i) {
            name[0] = 0;
            audio().getProgramNameIndexed(0, i, name);
            programMenu->addEntry(name);
        }
        // The first idle call selects the current program.
        programMenu->setCurrent(0);
        frame->addView(programMenu);
    }

    cutoffDisplay = addDisplay(layout::cutoffDisplay, layout::cutoffDisplayColor,
                               audio().getParameter(kParamCutoff), formatCutoff);
    resoDisplay = addDisplay(layout::resoDisplay, layout::resoDisplayColor,
                             audio().getParameter(kParamReso), formatReso);

    filterTypeRocker = addRocker(layout::filterTypeRocker, kTagFilterTypeRocker);
    distTypeRocker = addRocker(layout::distTypeRocker, kTagDistTypeRocker);

    bypassButton = addOnOff(layout::bypassButton, kTagBypassButton);
    routingButton = addOnOff(layout::routingButton, kTagRoutingButton);

    logoButton = addKick(layout::logoButton, kTagLogoButton);
    programSaveButton = addKick(layout::programSaveButton, kTagProgramSaveButton);
    programLoadButton = addKick(layout::programLoadButton, kTagProgramLoadButton);
    bankSaveButton = addKick(layout::bankSaveButton, kTagBankSaveButton);
    bankLoadButton = addKick(layout::bankLoadButton, kTagBankLoadButton);
    programUpButton = addKick(layout::programUpButton, kTagProgramUpButton);
    programDownButton = addKick(layout::programDownButton, kTagProgramDownButton);

    scope = new CScope(layout::scope, background);
    frame->addView(scope);

    for (CBitmap* bitmap : {rockerBitmap, smallHandle, largeHandle, switchBitmap}) bitmap->forget();
    smallHandle = largeHandle = rockerBitmap = switchBitmap = nullptr;
}
