#include "formats/vst2/mx_audio.h"

#include <cmath>
#include <cstring>

#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/text_copy.h"
#include "vornak_version.h"

#ifndef VORNAK_VENDOR
#define VORNAK_VENDOR "Vornak Audio"
#endif

namespace {

constexpr char kProductName[] = "Vornak";
constexpr VstInt32 kVendorVersion = VORNAK_VENDOR_VERSION;

// The host features answered with 1; the comparison is exact.
constexpr const char* kCanDoYes[] = {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames"};

}  // namespace

MxAudio::MxAudio(audioMasterCallback host) : AudioEffectX(host, kProgramCount, kParamCount) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kVornakUniqueId);

    createEditor();
    effectEngine.setListener(this);

    resume();
}

MxAudio::~MxAudio() {
    // The editor reads the engine while it goes, so it goes first.
    effectEngine.setListener(nullptr);
    AEffEditor* ownEditor = getEditor();
    setEditor(nullptr);
    delete ownEditor;
}

void MxAudio::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    effectEngine.process(inputs, outputs, sampleFrames);
}

void MxAudio::setSampleRate(float rate) {
    AudioEffectX::setSampleRate(rate);
    effectEngine.setSampleRate(rate);
}

// The editor comes after the program bank, the current program and the
// channel counts are in place, before resume. It registers itself with the
// instance, which then reports an editor to the host and deletes it with
// itself.
void MxAudio::createEditor() {
    new AEffGUIEditor(this);
}

void MxAudio::parameterStored(int index, float value) {
    // The editor hears of every index, even one that stored nothing.
    if (editor) editor->setParameter(index, value);
}

void MxAudio::programChangedByMidi() {
    updateDisplay();
}

bool MxAudio::getEffectName(char* name) {
    copyTextLimited(name, kProductName, kVstMaxEffectNameLen - 1);
    return true;
}

bool MxAudio::getVendorString(char* text) {
    copyTextLimited(text, VORNAK_VENDOR, kVstMaxVendorStrLen - 1);
    return true;
}

bool MxAudio::getProductString(char* text) {
    copyTextLimited(text, kProductName, kVstMaxProductStrLen - 1);
    return true;
}

VstInt32 MxAudio::getVendorVersion() {
    return kVendorVersion;
}

VstInt32 MxAudio::canDo(char* text) {
    for (const char* feature : kCanDoYes)
        if (std::strcmp(text, feature) == 0) return 1;
    return -1;
}

VstInt32 MxAudio::getPlugCategory() {
    return kPlugCategEffect;
}
