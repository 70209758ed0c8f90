/*
 * Turns mouse presses and wheel notches into a momentary value of -1, 0 or +1. A press sets held
 * and opens an edit, moves re-evaluate the pointer through valueAt while held is set, and the
 * release returns the value to 0 and closes the edit. Drawing picks the bitmap frame from the sign
 * of the current value.
 */
#include "gui/rocker_switch.h"

#include "gui/bitmap.h"

CRockerSwitch::CRockerSwitch(const CRect& viewSize, CControlListener* controlListener,
                             long controlTag, CCoord imageHeight, CBitmap* background,
                             const CPoint& offset, long switchStyle)
    : CControl(viewSize, controlListener, controlTag, background),
      heightOfOneImage(imageHeight),
      style(switchStyle) {
    setBackOffset(offset);
    setMin(-1.0f);
    setMax(1.0f);
    setDefaultValue(0.0f);
}

int CRockerSwitch::frameIndex() const {
    const float v = getValue();
    return v < 0.0f ? 0 : (v > 0.0f ? 2 : 1);
}

void CRockerSwitch::draw(CDrawContext* context) {
    if (!pBackground) return;
    // With images 20 rows high and no offset, a value of +1 selects frame 2, read from row 40.
    const CPoint where(backOffset.h, backOffset.v + heightOfOneImage * frameIndex());
    if (getTransparency())
        pBackground->drawTransparent(context, size, where);
    else
        pBackground->draw(context, size, where);
}

// A point outside gives 0, so dragging off the control releases the arrow while held stays set,
// and dragging back presses it again. With left 10 and width 40 the split is at 30: 29 gives -1,
// 30 gives +1.
float CRockerSwitch::valueAt(const CPoint& where) const {
    if (!size.pointInside(where)) return 0.0f;
    if (style & kVertical) return where.v < size.top + size.height() / 2 ? -1.0f : 1.0f;
    return where.h < size.left + size.width() / 2 ? -1.0f : 1.0f;
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (modifierClickTaken(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    held = true;
    beginEdit();
    const float v = valueAt(where);
    if (v != getValue()) {
        setValue(v);
        notifyValueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const long&) {
    if (!held) return kMouseEventNotHandled;
    const float v = valueAt(where);
    if (v != getValue()) {
        setValue(v);
        notifyValueChanged();
    }
    doIdleStuff();
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const long&) {
    if (!held) return kMouseEventNotHandled;
    held = false;
    // The 0 is sent even if a drag outside already set it, and before endEdit so that it falls
    // within the same edit.
    setValue(0.0f);
    notifyValueChanged();
    endEdit();
    return kMouseEventHandled;
}

bool CRockerSwitch::onWheel(const CPoint&, float distance, const long&) {
    if (distance == 0.0f) return false;
    // One notch is one press and release of the matching arrow.
    beginEdit();
    // Only the sign of distance counts: 3.0 is still a single press, of the first half.
    setValue(distance > 0.0f ? -1.0f : 1.0f);
    notifyValueChanged();
    setValue(0.0f);
    notifyValueChanged();
    endEdit();
    return true;
}
