// What the editor does while its window is open: controls write to the
// effect, the effect's changes come back to the controls, and every idle
// call refreshes the response curve and the program list.
#include <cstring>

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"
#include "editor/editor_layout.h"
#include "editor/menu_values.h"
#include "editor/mx_editor.h"
#include "editor/web_page.h"
#include "plugin/file_chooser.h"
#include "plugin/mx_audio.h"
#include "plugin/preset_files.h"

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
            audio().setParameterAutomated((VstInt32)tag, v);
            break;
        case kTagFilterTypeMenu:
        case kTagDistTypeMenu: {
            const auto* menu = static_cast<COptionMenu*>(control);
            const VstInt32 index = tag == kTagFilterTypeMenu ? kParamFiltType : kParamDistType;
            audio().setParameterAutomated(index, ((float)menu->getCurrent() + 0.5f) / 100.0f);
            break;
        }
        case kTagFilterTypeRocker:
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
            refreshProgramNames();
            audio().updateDisplay();
            return;
        case kTagBankSaveButton:
            if (pressed) saveBankFile();
            break;
        case kTagProgramMenu:
            audio().setProgram(truncToInt(v));
            audio().updateDisplay();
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

void MxEditor::typeStep(VstInt32 index, const COptionMenu* menu, float arrow) {
    const int entries = menu ? (int)menu->getNbEntries()
                             : (index == kParamFiltType ? kFilterTypeCount : kDistortionTypeCount);
    audio().setParameterAutomated(index,
                                  typeStepValue(audio().getParameter(index), arrow, entries));
}

// From the entry the program menu shows; setProgram ignores a step past
// either end of the bank.
void MxEditor::stepProgram(int offset) {
    if (!programMenu) return;
    audio().setProgram(truncToInt(programMenu->getValue() + (float)offset));
    audio().updateDisplay();
}

void MxEditor::setParameter(VstInt32 index, float /*value*/) {
    if (index < 0 || index > kParamBypass) return;
    ControlsGateEntry entry(gate);
    if (!entry || !controlsBuilt.load(std::memory_order_relaxed)) return;
    const float stored = audio().getParameter(index);
    auto show = [stored](CControl* control) {
        if (control) control->setValue(stored);
    };
    switch (index) {
        case kParamFiltType:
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

void MxEditor::idle() {
    if (controlsUsable()) {
        if (scope) {
            audio().getResponse(scope->columnHeights, layout::scopeColumns);
            scope->redraw();
        }
        if (programMenu) {
            refreshProgramNames();
            programMenu->setValue((float)audio().getProgram());
        }
    }
    AEffGUIEditor::idle();
}

void MxEditor::refreshProgramNames() {
    if (!programMenu) return;
    for (int i = 0; i < kProgramCount; ++i) {
        // A stored name always ends within its field; the copy makes sure.
        char name[kProgramNameSize + 1];
        std::memcpy(name, audio().programs[i].name, kProgramNameSize);
        name[kProgramNameSize] = 0;
        programMenu->setEntry(i, name);
    }
}

FileChooser& MxEditor::fileChooser() {
    if (chooserOverride) return *chooserOverride;
    if (!systemChooser) systemChooser = makeSystemFileChooser();
    return *systemChooser;
}

bool MxEditor::saveProgramFile() {
    return ::saveProgramFile(audio(), fileChooser()) != PresetFileResult::cancelled;
}

bool MxEditor::saveBankFile() {
    return ::saveBankFile(audio(), fileChooser()) != PresetFileResult::cancelled;
}

bool MxEditor::loadProgramFile() {
    return ::loadProgramFile(audio(), fileChooser()) != PresetFileResult::cancelled;
}

bool MxEditor::loadBankFile() {
    return ::loadBankFile(audio(), fileChooser()) != PresetFileResult::cancelled;
}
