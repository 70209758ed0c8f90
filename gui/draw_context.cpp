/*
 * Rasterises shapes and text into a pixel surface. Coordinates arrive in face units and pass
 * through surfaceX and surfaceY, which add the offset and apply the scale; the results are cut to
 * clipInSurface, and blendPixel does the writing. Lines, points, outlines of rectangles and
 * ellipses at scale 1 go through plot, one face unit at a time, while filled rectangles, scaled
 * ellipses and glyphs loop over surface pixels directly. The pen, colours, line width and clip
 * persist between calls.
 */
#include "gui/draw_context.h"

#include <algorithm>
#include <cstdlib>

#include "gui/font_data.h"
#include "gui/frame.h"

namespace {

// Weighted average rounded to nearest: weight 0 gives dst and 255 gives src exactly, and 100
// towards 200 at weight 128 gives 150.
uint8_t mix(unsigned dst, unsigned src, unsigned weight) {
    return (uint8_t)((dst * (255 - weight) + src * weight + 127) / 255);
}

}  // namespace

CDrawContext::CDrawContext(PixelSurface* surface, CFrame* owner)
    : target(surface), frame(owner), scale(owner ? owner->getScale() : ContentScale()) {
    resetClipRect();
}

void CDrawContext::resetClipRect() {
    // The whole surface, in face units: at a scale, every face unit that has
    // a pixel on it (what lies beyond is cut at the surface's edge).
    if (!target)
        clip = CRect();
    else if (scale.isOne())
        clip = target->bounds();
    else
        clip = CRect(0, 0, scale.toFace(target->width()) + 1, scale.toFace(target->height()) + 1);
}

// The origin is rounded separately and subtracted, so units keep the pixel widths they have in the
// frame. At 1.5 with a face origin of 1, unit 0 runs from 0 to 3 - 2 = 1, a single pixel; with
// origin 0 it would cover two.
CCoord CDrawContext::surfaceX(CCoord x) const {
    return scale.toPixels(x + offset.h + faceOrigin.h) - scale.toPixels(faceOrigin.h);
}

CCoord CDrawContext::surfaceY(CCoord y) const {
    return scale.toPixels(y + offset.v + faceOrigin.v) - scale.toPixels(faceOrigin.v);
}

// Only the origin is rounded here, to the same pixel edge surfaceX subtracts, so continuous and
// whole positions share one zero point.
float CDrawContext::surfaceXf(float x) const {
    return (x + (float)(offset.h + faceOrigin.h)) * scale.factorF() -
           (float)scale.toPixels(faceOrigin.h);
}

float CDrawContext::surfaceYf(float y) const {
    return (y + (float)(offset.v + faceOrigin.v)) * scale.factorF() -
           (float)scale.toPixels(faceOrigin.v);
}

CRect CDrawContext::toSurface(const CRect& rect) const {
    return {surfaceX(rect.left), surfaceY(rect.top), surfaceX(rect.right), surfaceY(rect.bottom)};
}

// Bounding by the surface as well matters because blendPixel does no range check: its callers stay
// inside the surface by keeping to this rectangle.
CRect CDrawContext::clipInSurface() const {
    CRect r = toSurface(clip);
    if (target) r.bound(target->bounds());
    return r;
}

// The pixel must lie on the surface and target must not be null. Coverage and the colour's alpha
// multiply, so 128 of each gives weight 64; the stored pixel is opaque whatever the weight.
void CDrawContext::blendPixel(CCoord sx, CCoord sy, const CColor& color, unsigned coverage) {
    const unsigned weight = coverage * color.alpha / 255;
    if (weight == 0) return;
    uint32_t* p = target->row(sy) + sx;
    if (weight >= 255) {
        *p = packPixel({color.red, color.green, color.blue, 255});
        return;
    }
    const CColor old = unpackPixel(*p);
    *p = packPixel({mix(old.red, color.red, weight), mix(old.green, color.green, weight),
                    mix(old.blue, color.blue, weight), 255});
}

void CDrawContext::plot(CCoord x, CCoord y, const CColor& color) {
    // A wider line is a square pen of lineWidth face units, its top-left on
    // the point; each unit is its pixels at the scale.
    CRect block = toSurface(CRect(x, y, x + lineWidth, y + lineWidth));
    block.bound(clipInSurface());
    for (CCoord sy = block.top; sy < block.bottom; ++sy)
        for (CCoord sx = block.left; sx < block.right; ++sx) blendPixel(sx, sy, color, 255);
}

void CDrawContext::lineTo(const CPoint& point) {
    if (!target) return;
    // Bresenham from the pen to point; the end point itself is not painted.
    CCoord x = pen.h, y = pen.v;
    const CCoord dx = std::abs(point.h - x), dy = -std::abs(point.v - y);
    const CCoord sx = x < point.h ? 1 : -1, sy = y < point.v ? 1 : -1;
    // dy is kept negative, so error holds the balance of both axes. From (0, 0) to (3, 1) it
    // starts at 2 and the line paints (0, 0), (1, 0) and (2, 1).
    CCoord error = dx + dy;
    while (x != point.h || y != point.v) {
        plot(x, y, frameColor);
        // Taken before either step, so both tests judge the same error; when both pass, the move
        // is diagonal.
        const CCoord twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    pen = point;
}

void CDrawContext::drawLines(const CPoint* points, long numberOfLines) {
    if (!points) return;
    for (long i = 0; i < numberOfLines; ++i) {
        moveTo(points[2 * i]);
        lineTo(points[2 * i + 1]);
    }
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    if (!target || rect.isEmpty()) return;
    if (style != kDrawStroked) {
        CRect area = toSurface(rect);
        area.bound(clipInSurface());
        for (CCoord y = area.top; y < area.bottom; ++y)
            for (CCoord x = area.left; x < area.right; ++x) blendPixel(x, y, fillColor, 255);
    }
    if (style != kDrawFilled) {
        // The last column and row inside the rectangle, as right and bottom are exclusive.
        const CCoord r = rect.right - 1, b = rect.bottom - 1;
        for (CCoord x = rect.left; x <= r; ++x) {
            plot(x, rect.top, frameColor);
            // In a rectangle one unit high the bottom row is the top row; painting it twice would
            // blend a translucent colour twice.
            if (b != rect.top) plot(x, b, frameColor);
        }
        // The corners already belong to the rows above, so the sides leave them out.
        for (CCoord y = rect.top + 1; y < b; ++y) {
            plot(rect.left, y, frameColor);
            if (r != rect.left) plot(r, y, frameColor);
        }
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    if (!target || rect.isEmpty()) return;
    if (!scale.isOne()) {
        drawEllipseScaled(rect, style);
        return;
    }
    // A pixel belongs to the ellipse when its centre lies inside; the outline
    // is the inside pixels with a 4-neighbour outside.
    const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
    const double rx = rect.width() / 2.0, ry = rect.height() / 2.0;
    // In a 4 x 4 rectangle the corner pixel is 0.75 of a radius off on both axes, 1.125 in sum, so
    // the four corners drop out; in 3 x 3 the sum is 0.89 and they stay.
    auto inside = [&](CCoord x, CCoord y) {
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (CCoord y = rect.top; y < rect.bottom; ++y)
        for (CCoord x = rect.left; x < rect.right; ++x) {
            if (!inside(x, y)) continue;
            // When filling and stroking, edge pixels get the frame colour alone, so a translucent
            // outline does not blend over the fill.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (style != kDrawStroked && !(edge && style == kDrawFilledAndStroked))
                plot(x, y, fillColor);
            if (style != kDrawFilled && edge) plot(x, y, frameColor);
        }
}

void CDrawContext::drawEllipseScaled(const CRect& rect, CDrawStyle style) {
    // The same rule on the surface's pixels: the outline is the inside
    // pixels with a pixel outside within the line's width at the scale.
    const CRect box = toSurface(rect);
    const CCoord width = std::max<CCoord>(1, scale.toPixels(lineWidth));
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    // Guards the divisions in inside against a box with no width or height in pixels.
    if (rx <= 0 || ry <= 0) return;
    auto inside = [&](CCoord x, CCoord y) {
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    // Only the loop is clipped; inside still measures the whole ellipse, so the clip's border
    // gains no outline.
    CRect area = box;
    area.bound(clipInSurface());
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - width, y) || !inside(x + width, y) ||
                              !inside(x, y - width) || !inside(x, y + width);
            if (style != kDrawStroked && !(edge && style == kDrawFilledAndStroked))
                blendPixel(x, y, fillColor, 255);
            if (style != kDrawFilled && edge) blendPixel(x, y, frameColor, 255);
        }
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    if (!target) return;
    // plot paints a pen of lineWidth units, so the width is set to 1 for a single unit and put
    // back afterwards.
    const CCoord saved = lineWidth;
    lineWidth = 1;
    plot(point.h, point.v, color);
    lineWidth = saved;
}

CColor CDrawContext::getPoint(const CPoint& point) const {
    if (!target) return kBlackCColor;
    return target->color(surfaceX(point.h), surfaceY(point.v));
}

void CDrawContext::setFont(CFont fontID, long /*size*/, long /*style*/) {
    font = fontID;
}

namespace {

CCoord widthIn(const guifont::FontTable& font, const char* text) {
    CCoord width = 0;
    if (!text) return 0;
    // The cast keeps characters above 127 from becoming negative codes where char is signed.
    for (const char* c = text; *c; ++c) width += guifont::glyphFor(font, (unsigned char)*c).advance;
    return width;
}

}  // namespace

CCoord CDrawContext::getStringWidth(const char* text) {
    return widthIn(guifont::kFont1x, text);
}

CCoord CDrawContext::stringWidthInPixels(const char* text) const {
    return widthIn(guifont::fontForScale(scale.index()), text);
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque,
                              CHoriTxtAlign hAlign) {
    if (!target || rect.isEmpty()) return;
    // Filled before the null test, so a null text still clears the field.
    if (opaque) drawRect(rect, kDrawFilled);
    if (!text) return;
    // Laid out on the surface's pixels of rect, with the font of the scale.
    const guifont::FontTable& table = guifont::fontForScale(scale.index());
    const CRect box = toSurface(rect);
    // Measured in the scale's own font, because box is in surface pixels too. Centred text wider
    // than the box starts left of it and is cut on both sides.
    const CCoord width = widthIn(table, text);
    CCoord penX = box.left;
    if (hAlign == kCenterText)
        penX = box.left + (box.width() - width) / 2;
    else if (hAlign == kRightText)
        penX = box.right - width;
    // Centres the capitals: in a box 20 high with capitals of 8, the baseline is 14 below the top,
    // leaving 6 above and 6 below.
    const CCoord baseline = box.top + (box.height() + table.metrics.capHeight) / 2;

    CRect area = box;
    area.bound(clipInSurface());
    for (const char* c = text; *c; ++c) {
        const guifont::FontGlyph& g = guifont::glyphFor(table, (unsigned char)*c);
        // The glyph's top counts upwards from the baseline, hence the subtraction.
        const CCoord gx = penX + g.left, gy = baseline - g.top;
        for (CCoord y = 0; y < g.height; ++y) {
            const CCoord sy = gy + y;
            if (sy < area.top || sy >= area.bottom) continue;
            for (CCoord x = 0; x < g.width; ++x) {
                const CCoord sx = gx + x;
                if (sx < area.left || sx >= area.right) continue;
                // Coverage is stored row by row from the glyph's offset, and acts as the blending
                // weight that smooths the edges.
                blendPixel(sx, sy, fontColor, table.coverage[g.offset + y * g.width + x]);
            }
        }
        // Advances even when the glyph was clipped away, so later glyphs keep their places.
        penX += g.advance;
    }
}
