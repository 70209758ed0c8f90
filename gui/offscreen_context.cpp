#include "gui/offscreen_context.h"

COffscreenContext::COffscreenContext(CFrame* owner, CCoord width, CCoord height,
                                     const CColor& backgroundColor)
    : CDrawContext(nullptr, owner),
      ownSurface(
          width, height,
          packPixel({backgroundColor.red, backgroundColor.green, backgroundColor.blue, 255})) {
    target = &ownSurface;
    resetClipRect();
}

void COffscreenContext::copyFrom(CDrawContext* destination, const CRect& destRect,
                                 const CPoint& sourceOffset) {
    if (!destination || destRect.isEmpty()) return;
    CRect area = destRect;
    area.offset(destination->offset.h, destination->offset.v);
    const CCoord dx = sourceOffset.h - area.left, dy = sourceOffset.v - area.top;
    CRect source(sourceOffset.h, sourceOffset.v, sourceOffset.h + destRect.width(),
                 sourceOffset.v + destRect.height());
    source.bound(ownSurface.bounds());
    source.offset(-dx, -dy);
    area.bound(source);
    area.bound(destination->clipInSurface());
    PixelSurface& out = destination->surface();
    for (CCoord y = area.top; y < area.bottom; ++y) {
        const uint32_t* src = ownSurface.row(y + dy) + dx;
        uint32_t* dst = out.row(y);
        for (CCoord x = area.left; x < area.right; ++x) dst[x] = src[x];
    }
}
