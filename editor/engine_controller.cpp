/*
 * Passes the editor's calls straight to the engine it refers to and keeps no copy of its values,
 * adding only the checks on program numbers and the name buffer.
 */
#include "editor/engine_controller.h"

#include "editor/preset_file_commands.h"
#include "engine/engine.h"

float EngineController::parameter(int index) {
    return edited.parameter(index);
}

void EngineController::setParameterFromEditor(int index, float value) {
    edited.setParameter(index, value);
}

void EngineController::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    edited.selectProgram(program);
}

int EngineController::currentProgram() {
    return edited.currentProgram();
}

void EngineController::programName(int index, char* text, int maxLength) {
    if (!text || maxLength < 0) return;
    // Terminated before the index check, so a bad index still leaves a valid empty string; with
    // maxLength 0 this byte is the whole buffer.
    text[0] = 0;
    if (index >= 0 && index < kProgramCount) edited.program(index).name.copyTo(text, maxLength);
}

void EngineController::getResponse(int32_t* heights, int count) {
    edited.getResponse(heights, count);
}

PresetFileResult EngineController::runPresetFileCommand(PresetFileCommand command,
                                                        FileChooser& chooser) {
    // The leading :: is needed: unqualified, the name finds this two-argument member, which hides
    // the free function, and the call does not compile.
    return ::runPresetFileCommand(edited, command, chooser);
}
