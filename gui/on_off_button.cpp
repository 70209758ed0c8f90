/*
 * Shows one of two stacked bitmap frames according to the value, and flips the value on a left
 * press. The press is a complete edit: onMouseDown changes the value and notifies before it
 * returns, so it asks for no move or release.
 */
#include "gui/on_off_button.h"

#include "gui/bitmap.h"

COnOffButton::COnOffButton(const CRect& viewSize, CControlListener* controlListener,
                           long controlTag, CBitmap* background, long buttonStyle)
    : CControl(viewSize, controlListener, controlTag, background), style(buttonStyle) {}

void COnOffButton::draw(CDrawContext* context) {
    if (!pBackground) return;
    // For a control 20 high, value 0 starts at row 0 and any other value at row 20.
    const CPoint where(0, getValue() != 0.0f ? size.height() : 0);
    if (getTransparency())
        pBackground->drawTransparent(context, size, where);
    else
        pBackground->draw(context, size, where);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const long& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (modifierClickTaken(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Lit (any value but 0) goes to 0, unlit to 1, as the drawing shows it.
    beginEdit();
    setValue(getValue() != 0.0f ? 0.0f : 1.0f);
    notifyValueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
