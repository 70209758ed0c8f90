// The frequency-response view: one bar per column, measured up from the
// bottom edge, in a grey that brightens from left to right, over the part of
// the background picture (the response grid) that lies beneath the view.
//
// Columns and heights are face units. At a content scale the same 180 bars
// are drawn scaled, each over its column's pixels: the curve's heights are
// whole face units by the response's own scale (see engine/response_scale.h)
// and each column stands for one fixed frequency, so the scaled display
// shows exactly the 1x curve, on the grid of the scaled face.
#pragma once

#include <cstdint>
#include <string>

#include "gui/view.h"

class CBitmap;

class CScope : public CView {
public:
    static constexpr int kMaxColumns = 512;

    // background is the editor's face; it outlives the view, so no
    // reference is taken. Every column starts at half the view's height.
    CScope(const CRect& size, CBitmap* background);
    ~CScope() override;

    void draw(CDrawContext* context) override;

    // A line of text (two, split at a newline) drawn over the curve until
    // it is set empty: what the editor tells the user. Empty at first, and
    // the view then draws only the curve.
    void setMessage(std::string text);
    const std::string& message() const { return shownMessage; }

    // Bar height in pixels per column (user-interface thread only); the
    // columns 0 … width − 1 are drawn.
    int32_t columnHeights[kMaxColumns];
    CBitmap* background;

private:
    void drawMessage(CDrawContext* context);
    std::string shownMessage;
};
