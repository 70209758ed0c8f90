/*
 * Turns a left press into a value of 1 that lasts while the pointer stays over the control. The
 * press opens an edit and sets held; moves pass through follow, which maps position to value, and
 * the release resets the value before closing the edit. Without held, moves and releases are
 * refused.
 */
#include "gui/kick_button.h"

#include "gui/bitmap.h"

CKickButton::CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                         CCoord imageHeight, CBitmap* background, const CPoint& offset)
    : CControl(viewSize, controlListener, controlTag, background), heightOfOneImage(imageHeight) {
    setBackOffset(offset);
}

void CKickButton::draw(CDrawContext* context) {
    if (!pBackground) return;
    // With offset (0, 0) and images 20 rows high, value 1 draws from row 20.
    const CPoint where(backOffset.h, backOffset.v + (getValue() >= 0.5f ? heightOfOneImage : 0));
    if (getTransparency())
        pBackground->drawTransparent(context, size, where);
    else
        pBackground->draw(context, size, where);
}

void CKickButton::follow(const CPoint& where) {
    const float v = size.pointInside(where) ? 1.0f : 0.0f;
    // Movement that does not cross the edge notifies nobody.
    if (v == getValue()) return;
    setValue(v);
    notifyValueChanged();
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (modifierClickTaken(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    held = true;
    beginEdit();
    follow(where);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const long&) {
    if (!held) return kMouseEventNotHandled;
    follow(where);
    doIdleStuff();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const long&) {
    if (!held) return kMouseEventNotHandled;
    held = false;
    // If the pointer was dragged outside, the value is already 0 and no second notification is
    // sent.
    if (getValue() != 0.0f) {
        setValue(0.0f);
        notifyValueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}
