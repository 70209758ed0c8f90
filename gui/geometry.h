// Points, rectangles and colours of the toolkit. Coordinates are pixels, origin
// at the top left, y downwards; a rectangle's right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

using CCoord = int32_t;

struct CPoint {
    CCoord h = 0;  // x
    CCoord v = 0;  // y

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : h(x), v(y) {}

    // Changes the point in place and returns it, so calls can be chained.
    CPoint& offset(CCoord dx, CCoord dy) {
        h += dx;
        v += dy;
        return *this;
    }
    constexpr bool operator==(const CPoint&) const = default;
};

struct CRect {
    CCoord left = 0, top = 0, right = 0, bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord leftEdge, CCoord topEdge, CCoord rightEdge, CCoord bottomEdge)
        : left(leftEdge), top(topEdge), right(rightEdge), bottom(bottomEdge) {}
    // The second point is a size, not a corner: origin (10, 20) with size (30, 40) gives right 40
    // and bottom 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.h), top(origin.v), right(origin.h + size.h), bottom(origin.v + size.v) {}

    constexpr CCoord width() const { return right - left; }
    constexpr CCoord height() const { return bottom - top; }
    // Reversed edges count as empty too, since width and height can be negative.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr CPoint getTopLeft() const { return {left, top}; }

    CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Moves the rectangle so that its top-left corner is at x, y.
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    // The left edge stays fixed and right moves; setHeight likewise keeps top.
    CRect& setWidth(CCoord w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h) {
        bottom = top + h;
        return *this;
    }
    // Both sides move, so the width shrinks by twice dx, and negative amounts enlarge the
    // rectangle. Nothing stops the edges from crossing: 0..10 inset by 6 becomes 6..4, which
    // isEmpty reports.
    CRect& inset(CCoord dx, CCoord dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Limits this rectangle to its intersection with other (empty if none).
    CRect& bound(const CRect& other) {
        // The new left and top must be set first, because right and bottom are held at or beyond
        // them. Bounding 0..10 by 20..30 gives left 20 and right max(20, 10) = 20: width zero,
        // never negative.
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    constexpr bool pointInside(const CPoint& p) const {
        // With exclusive ends, 0..10 contains 9 but not 10, so a point on the seam of two
        // adjoining rectangles belongs to one only.
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const {
        // Rectangles that merely touch do not overlap: 0..10 and 10..20 fail because 10 < 10 is
        // false.
        return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
    constexpr bool operator==(const CRect&) const = default;
};

// A default colour is opaque black, since alpha starts at 255.
struct CColor {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    constexpr bool operator==(const CColor&) const = default;
};

constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kGreyCColor{127, 127, 127, 255};
constexpr CColor kRedCColor{255, 0, 0, 255};
constexpr CColor kGreenCColor{0, 255, 0, 255};
constexpr CColor kBlueCColor{0, 0, 255, 255};
constexpr CColor kYellowCColor{255, 255, 0, 255};
constexpr CColor kTransparentCColor{255, 255, 255, 0};
