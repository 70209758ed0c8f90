/*
 * Links an effect with its editor window. Idle and wheel calls from the host go on to the frame,
 * and a control's gestures go back to the host through the effect. The frame pointer gates the
 * first path and the effect pointer the second, so either may be null.
 */
#include "gui/aeff_gui_editor.h"

#include "gui/frame.h"
#include "gui/knob_mode.h"
#include "vst/audio_effect.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    delete frame;
    frame = nullptr;
}

bool AEffGUIEditor::getRect(ERect** rectOut) {
    // The caller receives the address of the member itself, so the pointer is good only while this
    // editor lives.
    if (!rectOut) return false;
    *rectOut = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parent) {
    systemWindow = parent;
    return true;
}

void AEffGUIEditor::close() {
    systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
    if (frame) frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstInt32, VstInt32, float) {
    return false;
}
bool AEffGUIEditor::onKeyUp(VstInt32, VstInt32, float) {
    return false;
}

bool AEffGUIEditor::onWheel(float distance) {
    return frame && frame->onWheel(frame->getLastMousePosition(), distance, 0);
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    return setGlobalKnobMode(mode);
}

VstInt32 AEffGUIEditor::getKnobMode() {
    return getGlobalKnobMode();
}

bool AEffGUIEditor::isParameterIndex(VstInt32 index) const {
    // Without an effect no index passes, which is also the null check for beginEdit and endEdit.
    return effect && index >= 0 && index < effect->getAeffect()->numParams;
}

void AEffGUIEditor::beginEdit(VstInt32 index) {
    if (isParameterIndex(index)) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
    if (isParameterIndex(index)) effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff() {
    if (effect) effect->callHost(audioMasterIdle);
}
