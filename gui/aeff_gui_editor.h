// Base of an editor drawn with this toolkit: holds the editor rectangle and,
// while the window is open, the frame. A derived editor creates the frame in
// open and deletes it in close.
#pragma once

#include "gui/toolkit_types.h"
#include "vst/aeff_editor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    // Deletes a frame the host never closed, so its window goes too.
    ~AEffGUIEditor() override;

    bool getRect(ERect** rectOut) override;
    // Remembers the host's window; the derived editor builds the frame.
    bool open(void* parent) override;
    void close() override;
    bool isOpen() override { return frame != nullptr; }
    // Lets the frame process window events and redraw its dirty views.
    void idle() override;
    bool onKeyDown(VstInt32 character, VstInt32 virtualKey, float modifiers) override;
    bool onKeyUp(VstInt32 character, VstInt32 virtualKey, float modifiers) override;
    // Turns the wheel over the view under the mouse.
    bool onWheel(float distance) override;
    // The toolkit-wide knob mode (kCircularMode, kRelativCircularMode,
    // kLinearMode); other values are refused.
    bool setKnobMode(VstInt32 mode) override;
    static VstInt32 getKnobMode();

    // A control's mouse gesture starts or ends; index is its tag. Only an index
    // inside the effect's parameter range reaches the host: tags that name
    // controls rather than parameters would otherwise index past the host's
    // parameter list.
    virtual void beginEdit(VstInt32 index);
    virtual void endEdit(VstInt32 index);
    // Lets the host run (audioMasterIdle) while a control is being dragged.
    virtual void doIdleStuff();

    CFrame* getFrame() const { return frame; }

protected:
    bool isParameterIndex(VstInt32 index) const;

    ERect rect{0, 0, 0, 0};
    CFrame* frame = nullptr;
};
