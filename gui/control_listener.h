// Receives what the user does with a control.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // The control's value changed through the mouse.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    // A click with a modifier key held (buttons carries the mask); a non-zero
    // answer means the listener handled it and the control does nothing more.
    virtual long controlModifierClicked(CDrawContext* /*context*/, CControl* /*control*/,
                                        long /*buttons*/) {
        return 0;
    }
};
