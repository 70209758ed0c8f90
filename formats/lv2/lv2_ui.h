// The LV2 editor: the same MxEditor face as the VST 2.4 build's, embedded in
// the host's window (ui:parent), driven by the host's idle calls
// (ui:idleInterface), with this class as its EffectController. It draws at
// the host's ui:scaleFactor (options feature) where that is 1, 1.5 or 2,
// else at 1, and tells the host its size through ui:resize.
//
// The editor runs beside the DSP, possibly in another process, so it keeps
// its own copy of the effect: an Engine (`model`) holding the bank, the
// values and the current program as the DSP last reported them. How the two
// sides reach each other:
//   - A control the user moves stores into the model and goes to the DSP as
//     a port write (the host sees and saves it); the drag's begin and end go
//     to the host as ui:touch gestures where the host offers them.
//   - A program selection goes first as a SelectProgram message on the
//     control port, then as port writes of the program's values; a preset
//     file loaded in the editor goes as the whole engine state (EngineState
//     message), then as port writes of the current values. The DSP applies
//     the message first, so the port writes find the values already there.
//   - The DSP's news come back as port events: the parameter ports (host
//     changes), the smoothed cutoff and resonance (the response curve), the
//     current program, and on the notify port the engine's values whenever
//     they changed from inside (MIDI) and the whole state when asked for it
//     (the editor asks as it opens) or after a host restored one. While the
//     user drags a control, news for its parameter are not shown, so an
//     older value still travelling cannot make the control jump back.
#pragma once

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <vector>

#include "editor/engine_controller.h"
#include "editor/mx_editor.h"
#include "engine/engine.h"
#include "formats/lv2/lv2_messages.h"

class Lv2Ui : public EngineController, private EngineListener {
public:
    // Null when a required feature is missing or no window can be made in
    // the host's parent window.
    static Lv2Ui* create(LV2UI_Write_Function write, LV2UI_Controller controller,
                         const LV2_Feature* const* features, LV2UI_Widget* widget);
    // The controller without a window (create opens one); map is required.
    Lv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map);
    ~Lv2Ui() override;

    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // ui:idleInterface: pumps the window's events and redraws; 0 while open.
    int idle();

    MxEditor& editor() { return view; }
    Engine& modelEngine() { return model; }

    // EffectController: the model's answers, and the DSP and the host told
    // of edits.
    void setParameterFromEditor(int index, float value) override;
    void beginGesture(int index) override;
    void endGesture(int index) override;
    void selectProgram(int program) override;
    void getResponse(int32_t* heights, int count) override;
    PresetFileResult runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) override;

private:
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override {}
    void writePort(int index, float value);
    void writeAllParameterPorts();
    template <typename Forge>
    void sendMessage(Forge forgeMessage);
    void receive(const LV2_Atom* atom, uint32_t size);

    Engine model;
    MxEditor view;
    LV2UI_Write_Function writeFunction;
    LV2UI_Controller hostController;
    const LV2UI_Touch* touch = nullptr;
    Lv2Urids urids{};
    LV2_Atom_Forge forge{};
    std::vector<uint8_t> messageBuffer;
    bool dragging[kParamCount] = {};
    float smoothedCutoff;
    float smoothedResonance;
};
