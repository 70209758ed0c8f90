// The VST 2.4 side of the editor: answers the host's editor requests
// (rectangle, open, close, idle, keys, wheel, knob mode) with the
// format-neutral MxEditor, and is that editor's EffectController, turning its
// requests into the VST calls a host expects (automation, begin/end edit,
// program changes with a display update, idle while dragging).
#pragma once

#include <memory>

#include "editor/effect_controller.h"
#include "editor/mx_editor.h"
#include "formats/vst2/interface/aeff_editor.h"

class MxAudio;

class AEffGUIEditor : public AEffEditor, public EffectController {
public:
    // Registers itself with effect, which then reports an editor to the host
    // and deletes it with itself.
    explicit AEffGUIEditor(MxAudio* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rectOut) override;
    bool open(void* parent) override;
    void close() override;
    bool isOpen() override { return view->isOpen(); }
    void idle() override { view->idle(); }
    bool onKeyDown(VstInt32 character, VstInt32 virtualKey, float modifiers) override;
    bool onKeyUp(VstInt32 character, VstInt32 virtualKey, float modifiers) override;
    bool onWheel(float distance) override { return view->onWheel(distance); }
    // The toolkit-wide knob mode (kCircularMode, kRelativCircularMode,
    // kLinearMode); other values are refused.
    bool setKnobMode(VstInt32 mode) override;
    static VstInt32 getKnobMode();
    // The effect stored a parameter (any thread).
    void setParameter(VstInt32 index, float value) override;

    MxEditor& editor() { return *view; }
    CFrame* getFrame() const { return view->getFrame(); }

    // EffectController: what the editor asks of the effect.
    float parameter(int index) override;
    void setParameterFromEditor(int index, float value) override;
    // Only an index inside the effect's parameter range reaches the host:
    // tags that name controls rather than parameters would otherwise index
    // past the host's parameter list.
    void beginGesture(int index) override;
    void endGesture(int index) override;
    void selectProgram(int program) override;
    int currentProgram() override;
    void programName(int index, char* text, int maxLength) override;
    void programsChanged() override;
    void getResponse(int32_t* heights, int count) override;
    PresetFileResult runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) override;
    // audioMasterIdle.
    void idleHost() override;

private:
    MxAudio& audio() const;
    bool isParameterIndex(int index) const;

    ERect rect{0, 0, 0, 0};
    std::unique_ptr<MxEditor> view;
};
