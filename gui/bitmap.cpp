/*
 * Draws a picture onto a context's surface, either whole or with one key colour left out. A draw
 * call goes through blit, which turns the target into surface pixels and then copies one to one if
 * picture and context share a scale, or picks the nearest picture pixel if they differ. Both ways
 * clip first and write opaque pixels without blending.
 */
#include "gui/bitmap.h"

#include <cmath>

#include "gui/draw_context.h"
#include "gui/platform/bitmap_resources.h"

CBitmap::CBitmap(long id) : resourceID(id) {
    loadBitmapResource(id, pixels);
}

CBitmap::CBitmap(long id, ContentScale scale) : resourceID(id), artScale(scale) {
    loadBitmapResource(scaledResourceID(id, scale), pixels);
}

CBitmap::CBitmap(CCoord width, CCoord height) : pixels(width, height, 0xFFFFFFFFu) {}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    blit(context, rect, offset, false);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    blit(context, rect, offset, true);
}

namespace {

// Rounds to the nearest pixel; halves go up (towards +infinity).
CCoord nearestPixel(float v) {
    // A bare cast would cut towards zero: -1.7 has to give -2, and floor(-1.2) does.
    return (CCoord)std::floor(v + 0.5f);
}

}  // namespace

void CBitmap::drawTransparentCentred(CDrawContext* context, float x, float y) {
    if (!context || pixels.isEmpty()) return;
    // With unequal scales the corner is rounded in face units and blit does the scaling.
    if (context->getScale() != artScale) {
        const CCoord w = getWidth(), h = getHeight();
        const CCoord left = nearestPixel(x - (float)w / 2.0f);
        const CCoord top = nearestPixel(y - (float)h / 2.0f);
        blit(context, CRect(left, top, left + w, top + h), CPoint(0, 0), true);
        return;
    }
    const CCoord w = pixels.width(), h = pixels.height();
    // Here rounding happens in surface pixels, so the target is already in surface coordinates and
    // must not pass through blit, which would convert it again. A picture 5 wide centred on 10
    // starts at 7.5, rounded to 8.
    const CCoord left = nearestPixel(context->surfaceXf(x) - (float)w / 2.0f);
    const CCoord top = nearestPixel(context->surfaceYf(y) - (float)h / 2.0f);
    copyPixels(context, CRect(left, top, left + w, top + h), CPoint(0, 0), true);
}

void CBitmap::blit(CDrawContext* context, const CRect& rect, const CPoint& offset,
                   bool transparent) {
    if (!context || pixels.isEmpty()) return;
    // rect is in the context's coordinates; the copied area is limited to the
    // part of the picture that exists and to the context's clip.
    const CRect target = context->toSurface(rect);
    if (context->getScale() == artScale)
        copyPixels(context, target,
                   CPoint(artScale.toPixels(offset.h), artScale.toPixels(offset.v)), transparent);
    else
        samplePixels(context, target, offset, transparent);
}

void CBitmap::copyPixels(CDrawContext* context, CRect target, const CPoint& source,
                         bool transparent) {
    const CCoord dx = source.h - target.left;  // picture x = target x + dx
    const CCoord dy = source.v - target.top;
    // Limits the target to the picture: with source 0, a target of 10 to 60 and a picture 30 wide,
    // 0 to 50 shrinks to 0 to 30 and moves back as 10 to 40. dx and dy stay valid because they
    // were taken before any clipping.
    CRect from(source.h, source.v, source.h + target.width(), source.v + target.height());
    from.bound(pixels.bounds());
    from.offset(-dx, -dy);
    target.bound(from);
    target.bound(context->clipInSurface());
    if (target.isEmpty()) return;

    PixelSurface& dst = context->surface();
    // The top byte is masked off on both sides, so alpha plays no part in the match.
    const uint32_t key = packPixel(transparentColor) & 0x00FFFFFFu;
    for (CCoord y = target.top; y < target.bottom; ++y) {
        const uint32_t* src = pixels.row(y + dy) + dx;
        uint32_t* out = dst.row(y);
        for (CCoord x = target.left; x < target.right; ++x) {
            const uint32_t p = src[x];
            if (transparent && (p & 0x00FFFFFFu) == key) continue;
            out[x] = p | 0xFF000000u;
        }
    }
}

void CBitmap::samplePixels(CDrawContext* context, CRect target, const CPoint& offset,
                           bool transparent) {
    // Sampling counts from the unclipped corner; counting from the clipped one would shift the
    // picture whenever only part of it is redrawn.
    const CRect whole = target;
    target.bound(context->clipInSurface());
    if (target.isEmpty()) return;
    // Context pixel p lies (p - whole.left + 1/2) / contextFactor face units
    // into the picture's part from offset; the picture's pixel there is shown.
    const double toFace = 1.0 / context->getScale().factor(), toPicture = artScale.factor();
    auto source = [&](CCoord p, CCoord start, CCoord faceOffset) {
        // The half samples at the pixel's centre. With context factor 2, art factor 1 and no
        // offset, pixel 3 gives 3.5 / 2 = 1.75, so picture pixel 1. Floor keeps positions just
        // before the picture negative, so the range checks skip them.
        return (CCoord)std::floor(((double)faceOffset + ((double)(p - start) + 0.5) * toFace) *
                                  toPicture);
    };
    PixelSurface& dst = context->surface();
    const uint32_t key = packPixel(transparentColor) & 0x00FFFFFFu;
    for (CCoord y = target.top; y < target.bottom; ++y) {
        const CCoord sy = source(y, whole.top, offset.v);
        if (sy < 0 || sy >= pixels.height()) continue;
        uint32_t* out = dst.row(y);
        for (CCoord x = target.left; x < target.right; ++x) {
            const CCoord sx = source(x, whole.left, offset.h);
            if (sx < 0 || sx >= pixels.width()) continue;
            const uint32_t p = pixels.pixel(sx, sy);
            if (transparent && (p & 0x00FFFFFFu) == key) continue;
            out[x] = p | 0xFF000000u;
        }
    }
}
