#include "formats/jack/standalone_effect.h"

#include "editor/preset_file_commands.h"

StandaloneEffect::StandaloneEffect() {
    effectEngine.setListener(this);
}

// The editor reads the engine while it goes, so the engine stops telling it
// first.
StandaloneEffect::~StandaloneEffect() {
    effectEngine.setListener(nullptr);
    listenerView.store(nullptr, std::memory_order_relaxed);
    view.reset();
}

MxEditor& StandaloneEffect::makeEditor() {
    if (!view) {
        view = std::make_unique<MxEditor>(*this);
        listenerView.store(view.get(), std::memory_order_relaxed);
    }
    return *view;
}

float StandaloneEffect::parameter(int index) {
    return effectEngine.parameter(index);
}

void StandaloneEffect::setParameterFromEditor(int index, float value) {
    effectEngine.setParameter(index, value);
}

// No host records automation: a gesture means nothing here.
void StandaloneEffect::beginGesture(int) {}
void StandaloneEffect::endGesture(int) {}

void StandaloneEffect::selectProgram(int program) {
    effectEngine.selectProgram(program);
}

int StandaloneEffect::currentProgram() {
    return effectEngine.currentProgram();
}

void StandaloneEffect::programName(int index, char* text, int maxLength) {
    if (!text || maxLength < 0) return;
    text[0] = 0;
    if (index >= 0 && index < kProgramCount)
        effectEngine.program(index).name.copyTo(text, maxLength);
}

// The editor rewrites the names and values it shows itself; nobody else
// shows them.
void StandaloneEffect::programsChanged() {}

void StandaloneEffect::getResponse(int32_t* heights, int count) {
    effectEngine.getResponse(heights, count);
}

PresetFileResult StandaloneEffect::runPresetFileCommand(PresetFileCommand command,
                                                        FileChooser& chooser) {
    return ::runPresetFileCommand(effectEngine, command, chooser);
}

// The audio runs on JACK's thread whatever the main thread is doing.
void StandaloneEffect::idleHost() {}

void StandaloneEffect::parameterStored(int index, float) {
    if (MxEditor* shown = listenerView.load(std::memory_order_relaxed)) shown->setParameter(index);
}

// MxEditor::idle selects the current program in its menu on every call.
void StandaloneEffect::programChangedByMidi() {}
