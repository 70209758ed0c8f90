// A pair of arrows in one control: value -1 while the mouse button is held on
// the first half (upper, or left with kHorizontal), +1 on the second half, 0
// at rest. The bitmap holds three frames of heightOfOneImage rows: -1, 0, +1.
// The listener hears each change while the button is held and once more, with
// 0, when it is released.
#pragma once

#include "gui/control.h"

class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                  CCoord imageHeight, CBitmap* background, const CPoint& offset,
                  long switchStyle = kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;

    // The frame shown for the current value: 0 for -1, 1 at rest, 2 for +1.
    int frameIndex() const;

private:
    float valueAt(const CPoint& where) const;

    CCoord heightOfOneImage;
    long style;
    bool held = false;
};
