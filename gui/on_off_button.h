// A button that toggles its value between 0 and 1 at each click and tells its
// listener. The bitmap holds two frames, each as high as the control: frame 0
// drawn while the value is 0, frame 1 otherwise.
#pragma once

#include "gui/control.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                 CBitmap* background, long buttonStyle = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;

private:
    // Kept as the toolkit's interface gives it; this button has one style.
    [[maybe_unused]] long style;
};
