// The editor's EffectController over an Engine: the answers every face gives
// alike (the stored values, the programs and their names, the response
// curve, the preset-file commands run on the engine), so that a face adds
// only what its host needs: telling the host of edits and program changes,
// the gestures, its own preset-file steps. The editor calls it on the
// user-interface thread only.
#pragma once

#include "editor/effect_controller.h"

class Engine;

class EngineController : public EffectController {
public:
    // engine outlives the controller; it need not be built yet when the
    // controller is (a face may hold both).
    explicit EngineController(Engine& engine) : edited(engine) {}

    float parameter(int index) override;
    // Stores the value; the host hears of nothing.
    void setParameterFromEditor(int index, float value) override;
    // No host records a gesture here.
    void beginGesture(int) override {}
    void endGesture(int) override {}

    // Selects program 0..99 (any other number is ignored).
    void selectProgram(int program) override;
    int currentProgram() override;
    // "" for an index outside the bank.
    void programName(int index, char* text, int maxLength) override;
    // Nobody else shows the names and values.
    void programsChanged() override {}

    void getResponse(int32_t* heights, int count) override;

    PresetFileResult runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) override;
    // The host runs beside the editor.
    void idleHost() override {}

protected:
    Engine& editedEngine() { return edited; }

private:
    Engine& edited;
};
