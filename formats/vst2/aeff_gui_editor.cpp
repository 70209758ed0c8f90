/*
 * Passes calls both ways between a VST 2.4 host and the format-neutral editor. Host requests go to
 * view; what the user does there comes back through the EffectController methods and goes on to
 * the MxAudio, or straight to the host for gestures and idle time. No parameter values are kept
 * here: questions from view are answered from the effect each time. The rectangle is filled at
 * construction, so a host can ask for it before opening a window.
 */
#include "formats/vst2/aeff_gui_editor.h"

#include "editor/preset_file_commands.h"
#include "formats/vst2/mx_audio.h"
#include "formats/vst2/text_copy.h"
#include "gui/knob_mode.h"

AEffGUIEditor::AEffGUIEditor(MxAudio* owner)
    : AEffEditor(owner), view(std::make_unique<MxEditor>(*this)) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = (VstInt16)view->height();
    rect.right = (VstInt16)view->width();
    if (owner) owner->setEditor(this);
}

// The editor's window goes before anything it reads.
AEffGUIEditor::~AEffGUIEditor() = default;

// The constructor takes an MxAudio, so the downcast holds; effect must not be null.
MxAudio& AEffGUIEditor::audio() const {
    return *static_cast<MxAudio*>(effect);
}

bool AEffGUIEditor::getRect(ERect** rectOut) {
    if (!rectOut) return false;
    *rectOut = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parent) {
    // A second open without a close replaces the first window.
    if (view->isOpen()) close();
    if (!view->open(parent)) return false;  // effEditOpen answers 0
    systemWindow = parent;
    return true;
}

void AEffGUIEditor::close() {
    view->close();
    systemWindow = nullptr;
}

bool AEffGUIEditor::onKeyDown(VstInt32, VstInt32, float) {
    return false;
}

bool AEffGUIEditor::onKeyUp(VstInt32, VstInt32, float) {
    return false;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    return setGlobalKnobMode(mode);
}

VstInt32 AEffGUIEditor::getKnobMode() {
    return getGlobalKnobMode();
}

// Drops the value: parameter(index) reads the current one from the effect.
void AEffGUIEditor::setParameter(VstInt32 index, float /*value*/) {
    view->setParameter(index);
}

float AEffGUIEditor::parameter(int index) {
    return audio().getParameter(index);
}

void AEffGUIEditor::setParameterFromEditor(int index, float value) {
    audio().setParameterAutomated(index, value);
}

// Valid indices run from 0 to numParams - 1.
bool AEffGUIEditor::isParameterIndex(int index) const {
    return effect && index >= 0 && index < effect->getAeffect()->numParams;
}

void AEffGUIEditor::beginGesture(int index) {
    if (isParameterIndex(index)) effect->beginEdit(index);
}

void AEffGUIEditor::endGesture(int index) {
    if (isParameterIndex(index)) effect->endEdit(index);
}

void AEffGUIEditor::selectProgram(int program) {
    audio().setProgram(program);
    audio().updateDisplay();
}

int AEffGUIEditor::currentProgram() {
    return audio().getProgram();
}

void AEffGUIEditor::programName(int index, char* text, int maxLength) {
    // Ends the text first, so an index outside the bank gives an empty string.
    text[0] = 0;
    if (index >= 0 && index < kProgramCount) audio().program(index).name.copyTo(text, maxLength);
}

void AEffGUIEditor::programsChanged() {
    audio().updateDisplay();
}

void AEffGUIEditor::getResponse(int32_t* heights, int count) {
    audio().engine().getResponse(heights, count);
}

PresetFileResult AEffGUIEditor::runPresetFileCommand(PresetFileCommand command,
                                                     FileChooser& chooser) {
    // The :: is needed: without it the name would find this member, whose parameters differ.
    PresetFileResult result = ::runPresetFileCommand(audio().engine(), command, chooser);
    // A file that was read changed names and values: the host shows them anew.
    bool loaded =
        command == PresetFileCommand::loadProgram || command == PresetFileCommand::loadBank;
    if (loaded && result == PresetFileResult::done) audio().updateDisplay();
    return result;
}

void AEffGUIEditor::idleHost() {
    if (effect) effect->callHost(audioMasterIdle);
}
