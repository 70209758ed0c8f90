/*
 * Gives a drawing context pixels of its own and copies them into another context. The constructor
 * sizes the surface on the owner's pixel grid and makes it the drawing target; copyFrom then works
 * purely in pixels, clips on both sides and overwrites what was there without blending.
 */
#include "gui/offscreen_context.h"

namespace {

// Converts both edges and subtracts, because at a fractional scale the pixel length can depend on
// where origin falls.
CCoord span(ContentScale scale, CCoord origin, CCoord length) {
    return scale.toPixels(origin + length) - scale.toPixels(origin);
}

}  // namespace

COffscreenContext::COffscreenContext(CFrame* owner, CCoord width, CCoord height,
                                     const CColor& backgroundColor, const CPoint& origin)
    : CDrawContext(nullptr, owner),
      faceWidth(width),
      faceHeight(height),
      ownSurface(
          span(scale, origin.h, width), span(scale, origin.v, height),
          packPixel({backgroundColor.red, backgroundColor.green, backgroundColor.blue, 255})) {
    target = &ownSurface;
    faceOrigin = origin;
    resetClipRect();
}

void COffscreenContext::copyFrom(CDrawContext* destination, const CRect& destRect,
                                 const CPoint& sourceOffset) {
    if (!destination || destRect.isEmpty()) return;
    CRect area = destination->toSurface(destRect);
    // The source point on this surface (its own offset left out).
    const CCoord sourceX =
        scale.toPixels(sourceOffset.h + faceOrigin.h) - scale.toPixels(faceOrigin.h);
    const CCoord sourceY =
        scale.toPixels(sourceOffset.v + faceOrigin.v) - scale.toPixels(faceOrigin.v);
    // Source pixel = destination pixel + (dx, dy): with sourceX 4 and area.left 10, dx is -6 and
    // column 10 reads column 4.
    const CCoord dx = sourceX - area.left, dy = sourceY - area.top;
    CRect source(sourceX, sourceY, sourceX + area.width(), sourceY + area.height());
    source.bound(ownSurface.bounds());
    // Back in destination coordinates, so the next bound drops pixels that have no source.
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
