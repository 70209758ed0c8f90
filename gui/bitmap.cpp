#include "gui/bitmap.h"

#include "gui/draw_context.h"
#include "gui/platform/bitmap_resources.h"

CBitmap::CBitmap(long id) : resourceID(id) {
    loadBitmapResource(id, pixels);
}

CBitmap::CBitmap(CCoord width, CCoord height) : pixels(width, height, 0xFFFFFFFFu) {}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    blit(context, rect, offset, false);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    blit(context, rect, offset, true);
}

void CBitmap::blit(CDrawContext* context, const CRect& rect, const CPoint& offset,
                   bool transparent) {
    if (!context || pixels.isEmpty()) return;
    // rect is in the context's coordinates; the copied area is limited to the
    // part of the picture that exists and to the context's clip.
    CRect target = rect;
    target.offset(context->offset.h, context->offset.v);
    const CCoord dx = offset.h - target.left;  // picture x = target x + dx
    const CCoord dy = offset.v - target.top;
    CRect source(offset.h, offset.v, offset.h + rect.width(), offset.v + rect.height());
    source.bound(pixels.bounds());
    source.offset(-dx, -dy);
    target.bound(source);
    target.bound(context->clipInSurface());
    if (target.isEmpty()) return;

    PixelSurface& dst = context->surface();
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
