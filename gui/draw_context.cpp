#include "gui/draw_context.h"

#include <cstdlib>

#include "gui/font_data.h"

namespace {

uint8_t mix(unsigned dst, unsigned src, unsigned weight) {
    return (uint8_t)((dst * (255 - weight) + src * weight + 127) / 255);
}

}  // namespace

CDrawContext::CDrawContext(PixelSurface* surface, CFrame* owner) : target(surface), frame(owner) {
    resetClipRect();
}

void CDrawContext::resetClipRect() {
    clip = target ? target->bounds() : CRect();
}

CRect CDrawContext::clipInSurface() const {
    CRect r = clip;
    r.offset(offset.h, offset.v);
    if (target) r.bound(target->bounds());
    return r;
}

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
    const CRect area = clipInSurface();
    // A wider line is a square pen of lineWidth pixels, its top-left on the point.
    for (CCoord dy = 0; dy < lineWidth; ++dy)
        for (CCoord dx = 0; dx < lineWidth; ++dx) {
            const CPoint s(x + dx + offset.h, y + dy + offset.v);
            if (area.pointInside(s)) blendPixel(s.h, s.v, color, 255);
        }
}

void CDrawContext::lineTo(const CPoint& point) {
    if (!target) return;
    // Bresenham from the pen to point; the end point itself is not painted.
    CCoord x = pen.h, y = pen.v;
    const CCoord dx = std::abs(point.h - x), dy = -std::abs(point.v - y);
    const CCoord sx = x < point.h ? 1 : -1, sy = y < point.v ? 1 : -1;
    CCoord error = dx + dy;
    while (x != point.h || y != point.v) {
        plot(x, y, frameColor);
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
        CRect area = rect;
        area.offset(offset.h, offset.v);
        area.bound(clipInSurface());
        for (CCoord y = area.top; y < area.bottom; ++y)
            for (CCoord x = area.left; x < area.right; ++x) blendPixel(x, y, fillColor, 255);
    }
    if (style != kDrawFilled) {
        const CCoord r = rect.right - 1, b = rect.bottom - 1;
        for (CCoord x = rect.left; x <= r; ++x) {
            plot(x, rect.top, frameColor);
            if (b != rect.top) plot(x, b, frameColor);
        }
        for (CCoord y = rect.top + 1; y < b; ++y) {
            plot(rect.left, y, frameColor);
            if (r != rect.left) plot(r, y, frameColor);
        }
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    if (!target || rect.isEmpty()) return;
    // A pixel belongs to the ellipse when its centre lies inside; the outline
    // is the inside pixels with a 4-neighbour outside.
    const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
    const double rx = rect.width() / 2.0, ry = rect.height() / 2.0;
    auto inside = [&](CCoord x, CCoord y) {
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (CCoord y = rect.top; y < rect.bottom; ++y)
        for (CCoord x = rect.left; x < rect.right; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (style != kDrawStroked && !(edge && style == kDrawFilledAndStroked))
                plot(x, y, fillColor);
            if (style != kDrawFilled && edge) plot(x, y, frameColor);
        }
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    if (!target) return;
    const CCoord saved = lineWidth;
    lineWidth = 1;
    plot(point.h, point.v, color);
    lineWidth = saved;
}

CColor CDrawContext::getPoint(const CPoint& point) const {
    if (!target) return kBlackCColor;
    return target->color(point.h + offset.h, point.v + offset.v);
}

void CDrawContext::setFont(CFont fontID, long /*size*/, long /*style*/) {
    font = fontID;
}

CCoord CDrawContext::getStringWidth(const char* text) {
    CCoord width = 0;
    if (!text) return 0;
    for (const char* c = text; *c; ++c) width += guifont::glyphFor((unsigned char)*c).advance;
    return width;
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque,
                              CHoriTxtAlign hAlign) {
    if (!target || rect.isEmpty()) return;
    if (opaque) drawRect(rect, kDrawFilled);
    if (!text) return;
    const CCoord width = getStringWidth(text);
    CCoord penX = rect.left;
    if (hAlign == kCenterText)
        penX = rect.left + (rect.width() - width) / 2;
    else if (hAlign == kRightText)
        penX = rect.right - width;
    const CCoord baseline = rect.top + (rect.height() + guifont::kFontMetrics.capHeight) / 2;

    CRect area = rect;
    area.offset(offset.h, offset.v);
    area.bound(clipInSurface());
    for (const char* c = text; *c; ++c) {
        const guifont::FontGlyph& g = guifont::glyphFor((unsigned char)*c);
        const CCoord gx = penX + g.left + offset.h, gy = baseline - g.top + offset.v;
        for (CCoord y = 0; y < g.height; ++y) {
            const CCoord sy = gy + y;
            if (sy < area.top || sy >= area.bottom) continue;
            for (CCoord x = 0; x < g.width; ++x) {
                const CCoord sx = gx + x;
                if (sx < area.left || sx >= area.right) continue;
                blendPixel(sx, sy, fontColor, guifont::kFontCoverage[g.offset + y * g.width + x]);
            }
        }
        penX += g.advance;
    }
}
