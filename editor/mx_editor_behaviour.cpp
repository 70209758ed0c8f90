// What the editor does while its window is open: controls write to the
// effect, the effect's changes come back to the controls, and every idle
// call refreshes the response curve and the program list.
#include <cstring>

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"
#include "editor/editor_layout.h"
#include "editor/mx_editor.h"
#include "editor/web_page_address.h"
#include "engine/menu_values.h"
#include "engine/parameter_table.h"
#include "engine/program_record.h"
#include "gui/platform/web_page.h"

// Cases that end in break reach the setDirty after the switch, and cases that return have marked
// the control themselves or need no redraw. Controls that follow the effect are brought up to date
// by setParameter, not here.
void MxEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    if (!controlsUsable() || !control) return;
    const long tag = control->getTag();
    const float v = control->getValue();
    // A momentary button reports its press (1) and its release (0).
    const bool pressed = v >= 0.5f;
    switch (tag) {
        case kTagCutoffKnob:
        case kTagResoKnob:
        case 3:
        case kTagDriveKnob:
        case kTagRoutingButton:
        case kTagMixKnob:
        case kTagBypassButton:
            // The tag is passed as the parameter index, so the tags of these controls must equal
            // the indices. addKnob and addOnOff rely on the same match when they read the starting
            // value.
            effect.setParameterFromEditor((int)tag, v);
            break;
        case kTagFilterTypeMenu:
        case kTagDistTypeMenu: {
            const auto* menu = static_cast<COptionMenu*>(control);
            const int index = tag == kTagFilterTypeMenu ? kParamFiltType : kParamDistType;
            // The menu holds an entry number, the effect a stored value: entry 3 is stored as
            // 0.035, which menuEntryOf reads back as 3.
            effect.setParameterFromEditor(index, menuValueOf((int)menu->getCurrent()));
            break;
        }
        case kTagFilterTypeRocker:
            // v is the arrow, −1, 0 or +1. The release also writes, with a step of 0 that only
            // limits the value.
            typeStep(kParamFiltType, filterTypeMenu, v);
            break;
        case kTagDistTypeRocker:
            typeStep(kParamDistType, distTypeMenu, v);
            break;
        case kTagLogoButton:
            if (pressed) {
                if (pageOpener) pageOpener(webPageAddress);
                control->setDirty();
            }
            return;
        case kTagProgramSaveButton:
            if (pressed) saveProgramFile();
            break;
        case kTagProgramLoadButton:
        case kTagBankLoadButton:
            if (pressed) {
                if (tag == kTagProgramLoadButton)
                    loadProgramFile();
                else
                    loadBankFile();
            }
            // Also on release: the names are shown whether or not a load happened.
            control->setDirty();
            // Where the dialog answers later, the press has only opened it, so pollFileDialog
            // repeats these two calls once the file is loaded.
            refreshProgramNames();
            effect.programsChanged();
            return;
        case kTagBankSaveButton:
            if (pressed) saveBankFile();
            break;
        case kTagProgramMenu:
            effect.selectProgram(truncToInt(v));
            break;
        case kTagProgramUpButton:
        case kTagProgramDownButton:
            if (pressed) {
                stepProgram(tag == kTagProgramUpButton ? 1 : -1);
                control->setDirty();
            }
            return;
        default:
            return;
    }
    control->setDirty();
}

// Steps from the effect's value, not the menu's entry. Upper arrow at entry 0: 0.005 is limited to
// 0.01 and becomes 0.02, which menuEntryOf reads as entry 1.
void MxEditor::typeStep(int index, const COptionMenu* menu, float arrow) {
    // Without a menu, the type tables give the count that sets the upper limit.
    const int entries = menu ? (int)menu->getNbEntries()
                             : (index == kParamFiltType ? kFilterTypeCount : kDistortionTypeCount);
    effect.setParameterFromEditor(index, typeStepValue(effect.parameter(index), arrow, entries));
}

// From the entry the program menu shows; setProgram ignores a step past
// either end of the bank.
void MxEditor::stepProgram(int offset) {
    if (!programMenu) return;
    effect.selectProgram(truncToInt(programMenu->getValue() + (float)offset));
}

void MxEditor::setParameter(int index) {
    if (index < 0 || index > kParamBypass) return;
    // The entry is held until the method returns, and closeWindow shuts the gate before it deletes
    // the controls. controlsUsable would not do here: it reads frame, a plain pointer that the
    // user-interface thread changes.
    ControlsGateEntry entry(gate);
    if (!entry || !controlsBuilt.load(std::memory_order_relaxed)) return;
    const float stored = effect.parameter(index);
    auto show = [stored](CControl* control) {
        if (control) control->setValue(stored);
    };
    switch (index) {
        case kParamFiltType:
            // A menu takes an entry number, so the stored value is converted first; the knobs,
            // displays and buttons take it as it is.
            if (filterTypeMenu) filterTypeMenu->setCurrent(menuEntryOf(stored));
            break;
        case kParamCutoff:
            show(cutoffKnob);
            show(cutoffDisplay);
            break;
        case kParamReso:
            show(resoKnob);
            show(resoDisplay);
            break;
        case kParamDistType:
            if (distTypeMenu) distTypeMenu->setCurrent(menuEntryOf(stored));
            break;
        case kParamDrive:
            show(driveKnob);
            break;
        case kParamDistRout:
            show(routingButton);
            break;
        case kParamMix:
            show(mixKnob);
            break;
        case kParamBypass:
            show(bypassButton);
            break;
        default:
            break;
    }
}

// The dialog is polled first, so that a file loaded now, or the message about it, is already in
// what the frame redraws last.
void MxEditor::idle() {
    pollFileDialog();
    refreshControls();
    if (frame) frame->idle();
}

void MxEditor::refreshControls() {
    if (!controlsUsable()) return;
    if (scope) {
        effect.getResponse(scope->columnHeights, layout::scopeColumns);
        // Fetched anew at each call, because currentMessage empties the text once its time is
        // over; that is how a message leaves the scope.
        scope->setMessage(currentMessage());
        scope->redraw();
    }
    if (programMenu) {
        refreshProgramNames();
        // buildControls leaves the menu on entry 0, and this puts it on the program the effect is
        // using.
        programMenu->setValue((float)effect.currentProgram());
    }
}

bool MxEditor::onWheel(float distance) {
    return frame && frame->onWheel(frame->getLastMousePosition(), distance, 0);
}

void MxEditor::beginEdit(long tag) {
    effect.beginGesture((int)tag);
}

void MxEditor::endEdit(long tag) {
    effect.endGesture((int)tag);
}

void MxEditor::doIdleStuff() {
    effect.idleHost();
}

void MxEditor::refreshProgramNames() {
    if (!programMenu) return;
    for (int i = 0; i < kProgramCount; ++i) {
        // Room for a whole name and its terminator, where buildControls cuts names to
        // kHostProgramNameMax. setEntry rewrites the entries buildControls added, one for each
        // program.
        char name[kProgramNameSize + 1];
        effect.programName(i, name, kProgramNameSize);
        programMenu->setEntry(i, name);
    }
}
