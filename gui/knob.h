// A rotary control: draws its body (a part of a bitmap, usually the window's
// background) and a handle bitmap centred on a circle inside it, at an angle
// given by the value.
//
// Angles are counter-clockwise from the positive x axis with y pointing up.
// The handle sits at startAngle + rangeAngle * (value - min) / (max - min) on
// the circle of radius width / 2 - inset around the rectangle's centre; the
// defaults (5/4 pi and -3/2 pi) put 0 at the lower left, 0.5 at the top and 1
// at the lower right.
//
// Mouse: in kLinearMode, moving up or right raises the value, 200 pixels for
// the whole range (300 with Shift, for fine steps); in the circular modes the
// value follows the mouse's angle around the centre; Alt swaps linear and
// circular. Ctrl+click sets the default value.
#pragma once

#include "gui/control.h"

class CKnob : public CControl {
public:
    CKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag,
          CBitmap* background, CBitmap* handle, const CPoint& offset);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;

    void setStartAngle(float angle) { startAngle = angle; }
    float getStartAngle() const { return startAngle; }
    void setRangeAngle(float angle) { rangeAngle = angle; }
    float getRangeAngle() const { return rangeAngle; }
    void setInsetValue(CCoord inset) { insetValue = inset; }
    CCoord getInsetValue() const { return insetValue; }
    void setHandleBitmap(CBitmap* bitmap);
    CBitmap* getHandleBitmap() const { return handle; }
    // Without a handle bitmap a line is drawn from the centre in these colours.
    void setColorHandle(const CColor& color) { colorHandle = color; }
    void setColorShadowHandle(const CColor& color) { colorShadowHandle = color; }
    // Pixels of mouse travel for the whole range in linear mode (200) and the
    // factor applied with Shift (1.5).
    void setLinearRange(float pixels) { linearRange = pixels; }
    void setZoomFactor(float factor) { zoomFactor = factor; }

    // Where the handle's centre lies for value, in window coordinates (x, y
    // with y downwards), before rounding to pixels.
    void valueToPoint(float v, float& x, float& y) const;
    // The value whose angle is nearest to the direction of where.
    float valueFromPoint(const CPoint& where) const;

private:
    void startDrag(const CPoint& where, const long& buttons);
    void applyValue(float v);

    CBitmap* handle = nullptr;
    float startAngle;
    float rangeAngle;
    CCoord insetValue = 3;
    CColor colorHandle = kWhiteCColor;
    CColor colorShadowHandle = kGreyCColor;
    float linearRange = 200.0f;
    float zoomFactor = 1.5f;

    // Drag state (user-interface thread only).
    CKnobMode dragMode = kLinearMode;
    CPoint firstPoint;
    float entryValue = 0.0f;
    float entryAngleValue = 0.0f;
    long dragModifiers = 0;
    bool dragging = false;
};
