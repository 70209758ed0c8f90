#include "editor/c_scope.h"

#include <algorithm>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/offscreen_context.h"

CScope::CScope(const CRect& viewSize, CBitmap* face) : CView(viewSize), background(face) {
    std::fill(std::begin(columnHeights), std::end(columnHeights),
              static_cast<int32_t>((viewSize.bottom - viewSize.top) / 2));
}

CScope::~CScope() = default;

void CScope::draw(CDrawContext* context) {
    setDirty(false);
    const CCoord w = std::min<CCoord>(getWidth(), kMaxColumns);
    const CCoord h = getHeight();
    if (w <= 0 || h <= 0) return;
    // The toolkit fills a new surface with its colour; the grid covers it.
    // At a scale the picture is drawn for the view's place, so that its
    // columns are the frame's face columns there.
    COffscreenContext offscreen(getFrame(), w, h, CColor{0, 0, 200, 255}, size.getTopLeft());
    if (background) background->draw(&offscreen, CRect(0, 0, w, h), size.getTopLeft());
    for (CCoord i = 0; i < w; ++i) {
        const uint8_t grey = (uint8_t)std::min<CCoord>((i * 100 + 10000) / 150, 255);
        offscreen.setFrameColor(CColor{grey, grey, grey, 255});
        // A line lights its start row and stops short of its end row, so a
        // bar of height v lights rows h − v + 1 … h − 1. Heights below 0 or
        // above h light what 0 and h light; limiting them keeps the
        // arithmetic and the line short for any value.
        const CCoord height = std::clamp<CCoord>(columnHeights[i], 0, h);
        offscreen.moveTo(CPoint(i, h));
        offscreen.lineTo(CPoint(i, h - height));
    }
    offscreen.copyFrom(context, CRect(size.left, size.top, size.left + w, size.top + h),
                       CPoint(0, 0));
    if (!shownMessage.empty()) drawMessage(context);
}

void CScope::setMessage(std::string text) {
    if (text == shownMessage) return;
    shownMessage = std::move(text);
    setDirty();
}

// White text on a dark band across the middle of the view, in the editor's
// small font.
void CScope::drawMessage(CDrawContext* context) {
    constexpr CCoord kLineHeight = 12;
    const size_t lineEnd = shownMessage.find('\n');
    const std::string lines[2] = {
        shownMessage.substr(0, lineEnd),
        lineEnd == std::string::npos ? std::string() : shownMessage.substr(lineEnd + 1)};
    const CCoord lineCount = lines[1].empty() ? 1 : 2;
    const CCoord top = size.top + (getHeight() - lineCount * kLineHeight) / 2 - 2;
    const CRect band(size.left, top, size.right, top + lineCount * kLineHeight + 4);
    context->setFillColor(CColor{20, 20, 24, 255});
    context->fillRect(band);
    context->setFont(kNormalFontSmall);
    context->setFontColor(CColor{255, 255, 255, 255});
    for (CCoord i = 0; i < lineCount; ++i) {
        const CCoord y = top + 2 + i * kLineHeight;
        context->drawString(lines[(size_t)i].c_str(),
                            CRect(size.left + 2, y, size.right - 2, y + kLineHeight), false,
                            kCenterText);
    }
}
