#include "gui/knob.h"

#include <cmath>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/knob_mode.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Rounds to the nearest pixel; halves go up (towards +infinity).
CCoord nearestPixel(float v) {
    return (CCoord)std::floor(v + 0.5f);
}

}  // namespace

CKnob::CKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag,
             CBitmap* background, CBitmap* handleBitmap, const CPoint& offset)
    : CControl(viewSize, controlListener, controlTag, background),
      startAngle(5.0f * kPi / 4.0f),
      rangeAngle(-3.0f * kPi / 2.0f) {
    setBackOffset(offset);
    setHandleBitmap(handleBitmap);
}

CKnob::~CKnob() {
    if (handle) handle->forget();
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
    if (bitmap == handle) return;
    if (bitmap) bitmap->remember();
    if (handle) handle->forget();
    handle = bitmap;
    setDirty();
}

void CKnob::valueToPoint(float v, float& x, float& y) const {
    const float span = vmax - vmin;
    const float fraction = span != 0.0f ? (v - vmin) / span : 0.0f;
    const float alpha = startAngle + rangeAngle * fraction;
    const float radius = (float)size.width() / 2.0f - (float)insetValue;
    x = (float)size.left + (float)size.width() / 2.0f + std::cos(alpha) * radius;
    y = (float)size.top + (float)size.height() / 2.0f - std::sin(alpha) * radius;
}

float CKnob::valueFromPoint(const CPoint& where) const {
    // Pixel centres: the mouse at pixel (h, v) stands for the point h + 0.5.
    const float dx = (float)where.h + 0.5f - ((float)size.left + (float)size.width() / 2.0f);
    const float dy = ((float)size.top + (float)size.height() / 2.0f) - ((float)where.v + 0.5f);
    const float alpha = std::atan2(dy, dx);
    // Angle travelled from the start, in the direction of the range.
    const float direction = rangeAngle < 0.0f ? -1.0f : 1.0f;
    const float sweep = std::fabs(rangeAngle);
    float travelled = std::fmod((alpha - startAngle) * direction, 2.0f * kPi);
    if (travelled < 0.0f) travelled += 2.0f * kPi;
    float fraction;
    if (sweep <= 0.0f)
        fraction = 0.0f;
    else if (travelled <= sweep)
        fraction = travelled / sweep;
    else  // in the gap between the ends: the nearer end
        fraction = travelled - sweep < 2.0f * kPi - travelled ? 1.0f : 0.0f;
    return vmin + fraction * (vmax - vmin);
}

void CKnob::draw(CDrawContext* context) {
    if (pBackground) {
        if (getTransparency())
            pBackground->drawTransparent(context, size, backOffset);
        else
            pBackground->draw(context, size, backOffset);
    }
    // A value may come from a host unchecked. NaN is drawn at the start of
    // the range; a value so far outside that its angle is not a finite
    // number (an infinity, or one near the float range's end) at the end it
    // lies beyond. So every pixel position is a finite number.
    float shown = getValue();
    if (std::isnan(shown)) shown = vmin;
    float x, y;
    valueToPoint(shown, x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) valueToPoint(shown > vmax ? vmax : vmin, x, y);
    if (handle) {
        // Placed on the context's pixels: at a scale the handle's centre
        // follows the value more finely than whole face units.
        handle->drawTransparentCentred(context, x, y);
    } else {
        const CPoint centre(size.left + size.width() / 2, size.top + size.height() / 2);
        const CPoint tip(nearestPixel(x), nearestPixel(y));
        context->setFrameColor(colorShadowHandle);
        context->moveTo(CPoint(centre.h + 1, centre.v + 1));
        context->lineTo(CPoint(tip.h + 1, tip.v + 1));
        context->setFrameColor(colorHandle);
        context->moveTo(centre);
        context->lineTo(tip);
    }
}

void CKnob::applyValue(float v) {
    if (v < vmin) v = vmin;
    if (v > vmax) v = vmax;
    if (v == getValue()) return;
    setValue(v);
    notifyValueChanged();
}

void CKnob::startDrag(const CPoint& where, const long& buttons) {
    const CKnobMode mode = getGlobalKnobMode();
    const bool alt = (buttons & kAlt) != 0;
    if (mode == kLinearMode)
        dragMode = alt ? kCircularMode : kLinearMode;
    else
        dragMode = alt ? kLinearMode : mode;
    firstPoint = where;
    entryValue = getValue();
    entryAngleValue = valueFromPoint(where);
    dragModifiers = buttons & kModifierMask;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (modifierClickTaken(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    if ((buttons & kModifierMask) == kControl) {
        // Ctrl+click: back to the default value, no drag.
        applyValue(defaultValue);
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    dragging = true;
    startDrag(where, buttons);
    if (dragMode == kCircularMode) applyValue(entryAngleValue);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons) {
    if (!dragging) return kMouseEventNotHandled;
    // A change of modifiers mid-drag restarts the gesture from here, so the
    // value does not jump when Shift is pressed or released.
    if ((buttons & kModifierMask) != dragModifiers) startDrag(where, buttons);
    switch (dragMode) {
        case kLinearMode: {
            const float range = (buttons & kShift) ? linearRange * zoomFactor : linearRange;
            const float diff = (float)((where.h - firstPoint.h) + (firstPoint.v - where.v));
            applyValue(entryValue + diff * (vmax - vmin) / range);
            break;
        }
        case kRelativCircularMode:
            applyValue(entryValue + (valueFromPoint(where) - entryAngleValue));
            break;
        default:
            applyValue(valueFromPoint(where));
            break;
    }
    doIdleStuff();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const long&) {
    if (!dragging) return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, float distance, const long& buttons) {
    const float step = (buttons & kShift) ? wheelInc * 0.1f : wheelInc;
    beginEdit();
    applyValue(getValue() + distance * step * (vmax - vmin));
    endEdit();
    return true;
}
