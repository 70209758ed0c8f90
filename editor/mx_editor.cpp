// The editor's life cycle: the face loaded once, the frame and every control
// built at each opening and deleted at each closing.
#include "editor/mx_editor.h"

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "editor/editor_layout.h"
#include "engine/menu_values.h"
#include "engine/parameter_readings.h"
#include "engine/parameter_table.h"
#include "engine/program_record.h"
#include "gui/knob_mode.h"
#include "gui/platform/file_chooser.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/web_page.h"

// The value displays write the engine's readings into their own text room.
static_assert(CParamDisplay::kTextSize >= (int)kReadingTextSize);

MxEditor::MxEditor(EffectController& controller) : effect(controller), pageOpener(openWebPage) {
    background = new CBitmap(kFaceBitmap);
}

MxEditor::~MxEditor() {
    // A window the host never closed goes with the editor; nobody may touch
    // its controls from now on. An open dialog goes first: nothing is
    // written or read after the editor is gone.
    openDialog.reset();
    gate.shut();
    delete frame;
    frame = nullptr;
    background->forget();
    background = nullptr;
}

int MxEditor::width() const {
    // Comes from the face and the current scale, not from the frame, so the size can be asked
    // while no window is open.
    return (int)scale.toPixels(background->getWidth());
}

int MxEditor::height() const {
    return (int)scale.toPixels(background->getHeight());
}

bool MxEditor::setScaleFactor(double factor) {
    const std::optional<ContentScale> asked = ContentScale::fromFactor(factor);
    if (!asked) return false;
    if (*asked == scale) return true;
    CBitmap* face = new CBitmap(kFaceBitmap, *asked);
    if (!face->isLoaded()) {
        face->forget();
        return false;
    }
    // The controls are built from the effect at each opening, so closing
    // and opening again at the new scale shows the same values.
    const bool wasOpen = isOpen();
    void* parent = openedIn;
    if (wasOpen) closeWindow();
    CBitmap* previousFace = background;
    const ContentScale previous = scale;
    background = face;
    scale = *asked;
    if (wasOpen && !open(parent)) {
        background = previousFace;
        scale = previous;
        face->forget();
        if (open(parent)) refreshControls();
        return false;
    }
    previousFace->forget();
    if (wasOpen) refreshControls();
    return true;
}

bool MxEditor::open(void* systemWindow) {
    // A second open without a close replaces the first window.
    if (frame) closeWindow();
    openedIn = systemWindow;
    frame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), systemWindow,
                       this, scale);
    if (!frame->hasWindow()) {
        // The host's window got no window of ours: nothing is left open.
        delete frame;
        frame = nullptr;
        return false;
    }
    setGlobalKnobMode(kLinearMode);
    buildControls();
    gate.open();
    // A change on another thread between buildControls reading a value and
    // the gate opening found the gate shut: read every value once more.
    for (int index = 0; index <= kParamBypass; ++index) setParameter(index);
    return true;
}

void MxEditor::close() {
    // A dialog open for this window is cancelled with it.
    openDialog.reset();
    closeWindow();
}

void MxEditor::closeWindow() {
    gate.shut();
    if (frame) {
        delete frame;
        frame = nullptr;
    }
    forgetControls();
}

// Only clears the pointers; the controls themselves are deleted with the frame. Call it with the
// gate shut, since other threads may reach the controls through it.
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

// The tag doubles as the parameter index read for the first value, so it must be one of the tags
// that name a parameter. The face is passed with the knob's own corner as offset: the cutoff knob
// takes its background from (157, 14), the spot it covers.
void MxEditor::addKnob(CKnob*& knob, const CRect& size, long tag, CBitmap* handle) {
    knob = new CKnob(size, this, tag, background, handle, size.getTopLeft());
    knob->setTransparency(true);
    knob->setInsetValue(layout::knobInset);
    knob->setValue(effect.parameter((int)tag));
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

// Unlike the other add functions, this one does not add its view to the frame: the caller first
// fills in the entries, selects one and then calls addView.
COptionMenu* MxEditor::addMenu(const CRect& size, long tag, const CColor& color,
                               long itemsPerColumn) {
    auto* menu = new COptionMenu(size, this, tag, nullptr, nullptr, kCheckStyle | kShadowText);
    styleField(menu, color);
    menu->setNbItemsPerColumn(itemsPerColumn);
    return menu;
}

// Gets neither a tag nor this editor as listener, so it only shows the value, as text made by
// convert.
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
    // The bitmap stacks three pictures, so the view is a third of its height; that third has to
    // agree with rockerFrameHeight, 32.
    const CRect size(at, CPoint(rockerBitmap->getWidth(), rockerBitmap->getHeight() / 3));
    auto* rocker = new CRockerSwitch(size, this, tag, layout::rockerFrameHeight, rockerBitmap,
                                     CPoint(0, 0), kVertical);
    rocker->setTransparency(true);
    frame->addView(rocker);
    return rocker;
}

COnOffButton* MxEditor::addOnOff(const CPoint& at, long tag) {
    // Two pictures are stacked in the bitmap, so the button is half its height. As with the knobs,
    // the tag must be a parameter index.
    const CRect size(at, CPoint(switchBitmap->getWidth(), switchBitmap->getHeight() / 2));
    auto* button = new COnOffButton(size, this, tag, switchBitmap, 0);
    button->setTransparency(true);
    button->setValue(effect.parameter((int)tag));
    frame->addView(button);
    return button;
}

CKickButton* MxEditor::addKick(const CRect& size, long tag) {
    // Has no bitmap of its own: it uses the face, offset to the button's corner, with a picture
    // height of 0.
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

    // Loaded anew at each opening because they depend on the scale. addRocker and addOnOff read
    // their members, so the bitmaps must exist before those calls.
    smallHandle = new CBitmap(kSmallHandleBitmap, scale);
    largeHandle = new CBitmap(kLargeHandleBitmap, scale);
    rockerBitmap = new CBitmap(kRockerBitmap, scale);
    switchBitmap = new CBitmap(kSwitchBitmap, scale);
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
        // Selected after the entries are added, because the menu refuses an entry outside its
        // list. A stored 0.285 gives 28.495 and so entry 28.
        filterTypeMenu->setCurrent(menuEntryOf(effect.parameter(kParamFiltType)));
        frame->addView(filterTypeMenu);
    }
    distTypeMenu = addMenu(layout::distTypeMenu, kTagDistTypeMenu, layout::distTypeMenuColor,
                           layout::typeMenuItemsPerColumn);
    if (distTypeMenu) {
        for (const char* name : distortionTypeNames) distTypeMenu->addEntry(name);
        distTypeMenu->setCurrent(menuEntryOf(effect.parameter(kParamDistType)));
        frame->addView(distTypeMenu);
    }
    programMenu = addMenu(layout::programMenu, kTagProgramMenu, layout::programMenuColor,
                          layout::programMenuItemsPerColumn);
    if (programMenu) {
        // Cut as a host's name query cuts them; the first idle call shows
        // them whole.
        char name[kHostProgramNameMax + 1];
        for (int i = 0; i < kProgramCount; ++i) {
            // Writes up to kHostProgramNameMax characters and a terminating zero, hence the extra
            // byte in the buffer.
            effect.programName(i, name, kHostProgramNameMax);
            programMenu->addEntry(name);
        }
        // The first idle call selects the current program.
        programMenu->setCurrent(0);
        frame->addView(programMenu);
    }

    cutoffDisplay = addDisplay(layout::cutoffDisplay, layout::cutoffDisplayColor,
                               effect.parameter(kParamCutoff), formatCutoff);
    resoDisplay = addDisplay(layout::resoDisplay, layout::resoDisplayColor,
                             effect.parameter(kParamReso), formatReso);

    filterTypeRocker = addRocker(layout::filterTypeRocker, kTagFilterTypeRocker);
    distTypeRocker = addRocker(layout::distTypeRocker, kTagDistTypeRocker);

    bypassButton = addOnOff(layout::bypassButton, kTagBypassButton);
    routingButton = addOnOff(layout::routingButton, kTagRoutingButton);

    // The tags of these buttons, 114 to 118, 120 and 121, are no parameter indices, so addKick
    // reads no value from the effect.
    logoButton = addKick(layout::logoButton, kTagLogoButton);
    programSaveButton = addKick(layout::programSaveButton, kTagProgramSaveButton);
    programLoadButton = addKick(layout::programLoadButton, kTagProgramLoadButton);
    bankSaveButton = addKick(layout::bankSaveButton, kTagBankSaveButton);
    bankLoadButton = addKick(layout::bankLoadButton, kTagBankLoadButton);
    programUpButton = addKick(layout::programUpButton, kTagProgramUpButton);
    programDownButton = addKick(layout::programDownButton, kTagProgramDownButton);

    // Uses the whole face and picks out the part beneath itself. Until real heights are stored,
    // its bars stand at half the view's height: (147 − 17) / 2 = 65.
    scope = new CScope(layout::scope, background);
    frame->addView(scope);

    // Drops the reference held since each new; from here on the bitmaps live through the controls
    // using them. No addRocker or addOnOff call may follow, as both would read a null bitmap.
    for (CBitmap* bitmap : {rockerBitmap, smallHandle, largeHandle, switchBitmap}) bitmap->forget();
    smallHandle = largeHandle = rockerBitmap = switchBitmap = nullptr;
}
