// A view with a value that the user operates with the mouse and that tells its
// listener when the value changes.
//
// Threads: the value is a std::atomic<float> and the dirty flag a
// std::atomic<bool>. setValue and setDirty may come from any thread (an
// effect's setParameter on the audio thread, say) while the user-interface
// thread draws; drawing reads the value once per draw. Each is a single word
// written and read whole, so there is no data race and no lock. Everything
// else (range, tag, listener, bitmaps) is set up while the controls are built
// and read-only afterwards, or touched only on the user-interface thread.
#pragma once

#include <atomic>

#include "gui/control_listener.h"
#include "gui/view.h"

class CControl : public CView {
public:
    CControl(const CRect& viewSize, CControlListener* controlListener = nullptr,
             long controlTag = 0, CBitmap* background = nullptr);

    // Stores the value and marks the control for redrawing; never calls the
    // listener.
    virtual void setValue(float value);
    virtual float getValue() const { return value.load(std::memory_order_relaxed); }

    void setMin(float v) { vmin = v; }
    float getMin() const { return vmin; }
    void setMax(float v) { vmax = v; }
    float getMax() const { return vmax; }
    void setDefaultValue(float v) { defaultValue = v; }
    float getDefaultValue() const { return defaultValue; }
    void setWheelInc(float v) { wheelInc = v; }
    float getWheelInc() const { return wheelInc; }

    void setTag(long newTag) { tag = newTag; }
    long getTag() const { return tag; }
    void setListener(CControlListener* newListener) { listener = newListener; }
    CControlListener* getListener() const { return listener; }

    // Point of the background bitmap drawn at the control's top-left corner.
    void setBackOffset(const CPoint& offset) { backOffset = offset; }
    const CPoint& getBackOffset() const { return backOffset; }

    // Limits the value to min..max.
    void bounceValue();

    // The start and end of a mouse gesture, passed through the frame to the
    // editor and on to the host as begin/end edit of the tag.
    void beginEdit();
    void endEdit();
    // Lets the host run while a control is dragged.
    void doIdleStuff();

protected:
    // Tells the listener (if any) that the value changed.
    void notifyValueChanged();
    // A click with a modifier held goes to the listener first; true when the
    // listener took it.
    bool modifierClickTaken(const long& buttons);

    std::atomic<float> value{0.0f};
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
    long tag;
    CControlListener* listener;
    CPoint backOffset;
};
