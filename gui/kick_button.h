// A momentary button: value 1 while the mouse button is held inside it, 0
// otherwise; the listener hears every change, the return to 0 on release
// included. The bitmap holds two frames of heightOfOneImage rows (0 and 1)
// starting at offset; with a height of 0 both states draw the same part.
#pragma once

#include "gui/control.h"

class CKickButton : public CControl {
public:
    CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                CCoord imageHeight, CBitmap* background, const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;

private:
    void follow(const CPoint& where);

    CCoord heightOfOneImage;
    bool held = false;
};
