// Parameters and programs: the current program is live, so every parameter
// change is written both to params and to the current program's record.
#include <cstring>

#include "plugin/float_display.h"
#include "plugin/mx_audio.h"
#include "plugin/text_copy.h"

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
    if (isParameter(index)) {
        programs[curProgram].setValue(index, value);
        params[index].store(value, std::memory_order_relaxed);
    }
    // The editor hears of every index, even one that stored nothing.
    if (editor) editor->setParameter(index, value);
}

float MxAudio::getParameter(VstInt32 index) {
    return isParameter(index) ? param(index) : 0.0f;
}

void MxAudio::getParameterName(VstInt32 index, char* text) {
    if (isParameter(index)) copyTextLimited(text, parameterNames[index], kParamTextMax);
}

void MxAudio::getParameterLabel(VstInt32 index, char* text) {
    if (isParameter(index)) copyTextLimited(text, parameterLabels[index], kParamTextMax);
}

void MxAudio::getParameterDisplay(VstInt32 index, char* text) {
    if (isParameter(index)) floatToDisplayText(param(index), text, kParamTextMax);
}

void MxAudio::setProgram(VstInt32 program) {
    if (!isProgram(program)) return;
    curProgram = program;
    for (int i = 0; i < kParamCount; ++i) setParameter(i, programs[program].value(i));
}

void MxAudio::setProgramName(char* name) {
    copyTextLimited(programs[curProgram].name, name, kProgramNameSize - 1);
}

void MxAudio::getProgramName(char* name) {
    copyTextLimited(name, programs[curProgram].name, kHostProgramNameMax);
}

bool MxAudio::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    if (!isProgram(index)) return false;
    copyTextLimited(text, programs[index].name, kHostProgramNameMax);
    return true;
}
