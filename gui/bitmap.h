// A picture held in memory as 32-bit pixels, shared by reference count
// (remember / forget). Loaded by resource number from the binary's bitmap
// resources (Windows) or from the copy embedded in the library (elsewhere).
//
// A picture is made for a content scale: its size and every offset into it
// are in face units, and its pixels are that scale's. Drawn by a context of
// the same scale, its pixels are copied one for one; by a context of another
// scale, each pixel of the context shows the picture's pixel beneath its
// centre.
#pragma once

#include "gui/content_scale.h"
#include "gui/geometry.h"
#include "gui/pixel_surface.h"
#include "gui/reference_counter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // Loads bitmap resource resourceID; isLoaded tells whether it was found.
    explicit CBitmap(long id);
    // Loads the artwork of resource id made for scale (scaledResourceID).
    CBitmap(long id, ContentScale scale);
    // A blank (white) picture of the given size, drawn into by its owner.
    CBitmap(CCoord width, CCoord height);

    bool isLoaded() const { return !pixels.isEmpty(); }
    long getResourceID() const { return resourceID; }
    // Size in face units: the pixels' at scale 1, else the nearest whole
    // units (a 32-pixel frame at 1.5 is 21 units).
    CCoord getWidth() const { return artScale.sizeToFace(pixels.width()); }
    CCoord getHeight() const { return artScale.sizeToFace(pixels.height()); }
    ContentScale getScale() const { return artScale; }

    // The number of the artwork of 1x resource id made for scale: id at 1,
    // id + 1000 at 1.5, id + 2000 at 2.
    static long scaledResourceID(long id, ContentScale scale) { return id + 1000L * scale.index(); }

    // Copies the part of the picture that starts at offset into rect of the
    // context, opaque.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // The same, leaving out every pixel of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = CPoint(0, 0));
    // The whole picture, transparent, its centre as near to x, y (context
    // coordinates, continuous) as whole pixels of the context allow.
    void drawTransparentCentred(CDrawContext* context, float x, float y);

    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }

    PixelSurface& surface() { return pixels; }
    const PixelSurface& surface() const { return pixels; }

protected:
    ~CBitmap() override = default;  // forget deletes

private:
    void blit(CDrawContext* context, const CRect& rect, const CPoint& offset, bool transparent);
    // Copies the picture's pixels from source on into target (both in
    // pixels: target the context surface's), limited to both and the clip.
    void copyPixels(CDrawContext* context, CRect target, const CPoint& source, bool transparent);
    // target shows the picture from offset (face units) at another scale.
    void samplePixels(CDrawContext* context, CRect target, const CPoint& offset, bool transparent);

    long resourceID = 0;
    ContentScale artScale;
    PixelSurface pixels;
    CColor transparentColor = kWhiteCColor;
};
