/*
 * Keeps a control's value and passes the user's actions outward. Edit gestures and idle calls go
 * to the parent frame, value changes and modifier clicks to the listener, and each is dropped when
 * its receiver is null. setValue does not notify; a caller that wants the listener told calls
 * notifyValueChanged as well.
 */
#include "gui/control.h"

#include "gui/draw_context.h"
#include "gui/frame.h"

CControl::CControl(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                   CBitmap* background)
    : CView(viewSize), tag(controlTag), listener(controlListener) {
    if (background) setBackground(background);
}

void CControl::setValue(float newValue) {
    value.store(newValue, std::memory_order_relaxed);
    setDirty();
}

void CControl::bounceValue() {
    // Read once, so both limits are tested against the same value even if another thread stores a
    // new one.
    const float v = getValue();
    if (v > vmax)
        setValue(vmax);
    else if (v < vmin)
        setValue(vmin);
}

void CControl::beginEdit() {
    if (pParentFrame) pParentFrame->beginEdit(tag);
}

void CControl::endEdit() {
    if (pParentFrame) pParentFrame->endEdit(tag);
}

void CControl::doIdleStuff() {
    if (pParentFrame) pParentFrame->doIdleStuff();
}

void CControl::notifyValueChanged() {
    if (!listener) return;
    CDrawContext context(pParentFrame ? &pParentFrame->surface() : nullptr, pParentFrame);
    listener->valueChanged(&context, this);
}

bool CControl::modifierClickTaken(const long& buttons) {
    if (!listener || !(buttons & kModifierMask)) return false;
    CDrawContext context(pParentFrame ? &pParentFrame->surface() : nullptr, pParentFrame);
    return listener->controlModifierClicked(&context, this, buttons) != 0;
}
