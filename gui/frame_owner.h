// What a frame asks of the editor that owns it: a control's mouse gesture
// begins or ends (tag is the control's), and the host may run while a
// control is being dragged.
#pragma once

class FrameOwner {
public:
    virtual void beginEdit(long tag) = 0;
    virtual void endEdit(long tag) = 0;
    virtual void doIdleStuff() = 0;

protected:
    ~FrameOwner() = default;
};
