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

void MxAudio::setParameter(VstInt32 index, float value) {
    effectEngine.setParameter(index, value);
}

float MxAudio::getParameter(VstInt32 index) {
    return effectEngine.parameter(index);
}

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
    copyTextLimited(program(getProgram()).name, name, kProgramNameSize - 1);
}

void MxAudio::getProgramName(char* name) {
    copyTextLimited(name, program(getProgram()).name, kHostProgramNameMax);
}

bool MxAudio::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    if (!isProgram(index)) return false;
    copyTextLimited(text, program(index).name, kHostProgramNameMax);
    return true;
}
