// What the editor needs of the effect it edits. Each plug-in format
// implements it for its own host: storing a parameter and telling the host,
// the edit gestures, selecting programs, the preset-file commands. The
// editor calls it on the user-interface thread only.
#pragma once

#include <cstdint>

class FileChooser;

// The four preset-file commands of the editor's file buttons.
enum class PresetFileCommand { saveProgram, saveBank, loadProgram, loadBank };

enum class PresetFileResult {
    cancelled,  // the user closed the dialog; nothing changed
    done,       // the file was written, or read and applied
    failed,     // the file could not be written or read (or no dialog could be
                // shown); nothing changed
    rejected,   // the file was read but is not a whole Vornak preset of the kind
                // asked for; nothing changed
};

class EffectController {
public:
    virtual ~EffectController() = default;

    // The stored value of parameter index (0 outside the parameters).
    virtual float parameter(int index) = 0;
    // The user moved a control: store value and tell the host.
    virtual void setParameterFromEditor(int index, float value) = 0;
    // A control's mouse gesture starts or ends; index is the control's tag,
    // which need not name a parameter.
    virtual void beginGesture(int index) = 0;
    virtual void endGesture(int index) = 0;

    // Selects program 0..99 (any other number is ignored) and tells the host.
    virtual void selectProgram(int program) = 0;
    virtual int currentProgram() = 0;
    // Program index's name, at most maxLength characters and a terminating
    // zero (text holds maxLength + 1 bytes).
    virtual void programName(int index, char* text, int maxLength) = 0;
    // The program names or values changed from the editor (a preset file
    // was loaded): the host refreshes what it shows.
    virtual void programsChanged() = 0;

    // The frequency-response curve, count column heights in pixels.
    virtual void getResponse(int32_t* heights, int count) = 0;

    // Runs a preset-file command with the given dialogs.
    virtual PresetFileResult runPresetFileCommand(PresetFileCommand command,
                                                  FileChooser& chooser) = 0;

    // Lets the host run while a control is being dragged.
    virtual void idleHost() = 0;
};
