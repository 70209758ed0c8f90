// Parameters and programs: the current program is live, so every parameter
// change is written both to params and to the current program's record.
#include <cstring>

#include "formats/vst2/float_display.h"
#include "formats/vst2/mx_audio.h"
#include "formats/vst2/text_copy.h"

namespace {

bool isParameter(VstInt32 index) {
    return index >= 0 && index < kParamCount;
}
bool isProgram(VstInt32 index) {
    return index >= 0 && index < kProgramCount;
}

constexpr int kParamTextMax = kVstMaxParamStrLen - 1;  // 8 characters

}  // namespace

// The index goes to the engine unchecked here. The editor is told by way of parameterStored, which
// the engine calls back.
void MxAudio::setParameter(VstInt32 index, float value) {
    effectEngine.setParameter(index, value);
}

float MxAudio::getParameter(VstInt32 index) {
    return effectEngine.parameter(index);
}

// An index outside the table leaves the caller's buffer as it was, whereas the base class writes
// an empty string.
void MxAudio::getParameterName(VstInt32 index, char* text) {
    if (isParameter(index)) copyTextLimited(text, parameterNames[index], kParamTextMax);
}

void MxAudio::getParameterLabel(VstInt32 index, char* text) {
    if (isParameter(index)) copyTextLimited(text, parameterLabels[index], kParamTextMax);
}

void MxAudio::getParameterDisplay(VstInt32 index, char* text) {
    if (isParameter(index)) floatToDisplayText(effectEngine.param(index), text, kParamTextMax);
}

void MxAudio::setProgram(VstInt32 program) {
    effectEngine.selectProgram(program);
}

VstInt32 MxAudio::getProgram() {
    return effectEngine.currentProgram();
}

void MxAudio::setProgramName(char* name) {
    // The current program is read once per call, so a program change arriving meanwhile cannot
    // split the work across two records.
    program(getProgram()).name.set(name);
}

void MxAudio::getProgramName(char* name) {
    program(getProgram()).name.copyTo(name, kHostProgramNameMax);
}

bool MxAudio::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    // The index comes straight from the host, so it is checked before it selects a record: 99 is
    // the last one accepted, while 100 and -1 give false with text untouched.
    if (!isProgram(index)) return false;
    program(index).name.copyTo(text, kHostProgramNameMax);
    return true;
}
