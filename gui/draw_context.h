// Draws into a pixel surface: lines, rectangles, ellipses, points and text in
// the toolkit font. All coordinates are the context's, in face units (offset
// is added to reach the surface); everything is limited to the clip rectangle.
//
// At a content scale above 1 (the owner frame's) a face unit covers the
// pixels ContentScale gives it: rectangles, lines and points paint whole face
// units, ellipses are rasterised at the scale, and text is drawn with the
// font rasterised for the scale, placed in the field's scaled pixels. At
// scale 1 the face unit is the pixel.
//
// Lines follow the toolkit's end-point rule: a line covers its start point and
// every pixel up to, but not including, its end point, so lineTo(p) then
// lineTo(q) paints p exactly once.
#pragma once

#include "gui/content_scale.h"
#include "gui/geometry.h"
#include "gui/pixel_surface.h"
#include "gui/toolkit_types.h"

class CFrame;

class CDrawContext {
public:
    // surface must outlive the context; frame may be null. The context draws
    // at the frame's scale (1 without a frame).
    explicit CDrawContext(PixelSurface* surface, CFrame* owner = nullptr);
    virtual ~CDrawContext() = default;

    void moveTo(const CPoint& point) { pen = point; }
    // Draws from the pen to point in the frame colour; the pen moves to point.
    void lineTo(const CPoint& point);
    void getLoc(CPoint& where) const { where = pen; }
    void drawLines(const CPoint* points, long numberOfLines);  // pairs of points

    // Stroked: the outline on the rectangle's outermost pixels (frame colour);
    // filled: every pixel of the rectangle (fill colour).
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillEllipse(const CRect& rect) { drawEllipse(rect, kDrawFilled); }
    void drawPoint(const CPoint& point, const CColor& color);
    CColor getPoint(const CPoint& point) const;

    void setLineWidth(CCoord width) { lineWidth = width < 1 ? 1 : width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    void setFont(CFont fontID, long size = 0, long style = 0);
    CFont getFont() const { return font; }

    // Width in pixels of text in the toolkit font at scale 1.
    static CCoord getStringWidth(const char* text);
    // Width in pixels of text in the font of the context's scale.
    CCoord stringWidthInPixels(const char* text) const;
    // Text in the font colour, centred vertically on its capitals in rect and
    // aligned horizontally as asked; nothing outside rect is touched. With
    // opaque the rectangle is first filled with the fill colour.
    void drawString(const char* text, const CRect& rect, bool opaque = false,
                    CHoriTxtAlign hAlign = kCenterText);

    // The clip rectangle, in context coordinates.
    void setClipRect(const CRect& rect) { clip = rect; }
    void getClipRect(CRect& rect) const { rect = clip; }
    void resetClipRect();
    CRect clipInSurface() const;

    // The scale the context draws at, and where its coordinates land on the
    // surface: the surface's pixels of a context rectangle, the surface
    // pixel column or row of a context coordinate, and (continuous) the
    // surface position of a context point.
    ContentScale getScale() const { return scale; }
    void setScale(ContentScale value) { scale = value; }
    CRect toSurface(const CRect& rect) const;
    CCoord surfaceX(CCoord x) const;
    CCoord surfaceY(CCoord y) const;
    float surfaceXf(float x) const;
    float surfaceYf(float y) const;

    CFrame* getFrame() const { return frame; }
    PixelSurface& surface() { return *target; }
    const PixelSurface& surface() const { return *target; }

    CPoint offset;  // context origin within the surface

protected:
    void plot(CCoord x, CCoord y, const CColor& color);  // context coordinates
    void blendPixel(CCoord sx, CCoord sy, const CColor& color, unsigned coverage);
    void drawEllipseScaled(const CRect& rect, CDrawStyle style);

    PixelSurface* target;
    CFrame* frame;
    CRect clip;
    CPoint pen;
    CCoord lineWidth = 1;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kWhiteCColor;
    CFont font = kSystemFont;
    // Face position of the surface's top-left pixel: an offscreen picture
    // drawn for a place in the frame keeps the frame's pixel grid there.
    CPoint faceOrigin;
    ContentScale scale;
};
