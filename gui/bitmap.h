// A picture held in memory as 32-bit pixels, shared by reference count
// (remember / forget). Loaded by resource number from the binary's bitmap
// resources (Windows) or from the copy embedded in the library (elsewhere).
#pragma once

#include "gui/geometry.h"
#include "gui/pixel_surface.h"
#include "gui/reference_counter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // Loads bitmap resource resourceID; isLoaded tells whether it was found.
    explicit CBitmap(long id);
    // A blank (white) picture of the given size, drawn into by its owner.
    CBitmap(CCoord width, CCoord height);

    bool isLoaded() const { return !pixels.isEmpty(); }
    long getResourceID() const { return resourceID; }
    CCoord getWidth() const { return pixels.width(); }
    CCoord getHeight() const { return pixels.height(); }

    // Copies the part of the picture that starts at offset into rect of the
    // context, opaque.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // The same, leaving out every pixel of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = CPoint(0, 0));

    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }

    PixelSurface& surface() { return pixels; }
    const PixelSurface& surface() const { return pixels; }

protected:
    ~CBitmap() override = default;  // forget deletes

private:
    void blit(CDrawContext* context, const CRect& rect, const CPoint& offset, bool transparent);

    long resourceID = 0;
    PixelSurface pixels;
    CColor transparentColor = kWhiteCColor;
};
