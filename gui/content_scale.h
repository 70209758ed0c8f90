// How many window pixels one unit of the face takes: 1, 1.5 or 2. The toolkit
// lays out in face units (the 1x pixels of the artwork) and draws at the
// scale; the scale is held in halves so that every mapping is exact integer
// arithmetic.
//
// Rounding: a face edge at x lies on the pixel edge floor(x * factor + 1/2),
// halves rounded up. So a face of 778 x 167 is a window of 1167 x 251 at 1.5
// (1556 x 334 at 2); face unit x covers the pixels from edge(x) up to
// edge(x + 1), one or two of them at 1.5; and a window pixel belongs to the
// face unit whose pixels hold it. At scale 1 both mappings are the identity.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "gui/geometry.h"

class ContentScale {
public:
    constexpr ContentScale() = default;

    // The scale of a factor the toolkit draws at (1, 1.5 or 2), else none.
    static constexpr std::optional<ContentScale> fromFactor(double factor) {
        if (factor == 1.0) return ContentScale(2);
        if (factor == 1.5) return ContentScale(3);
        if (factor == 2.0) return ContentScale(4);
        return std::nullopt;
    }

    constexpr double factor() const { return halves / 2.0; }
    constexpr float factorF() const { return (float)halves / 2.0f; }
    constexpr int halfSteps() const { return halves; }
    // Which set of artwork and font: 0 at 1, 1 at 1.5, 2 at 2.
    constexpr int index() const { return halves - 2; }
    constexpr bool isOne() const { return halves == 2; }

    // The pixel edge of face edge x.
    constexpr CCoord toPixels(CCoord x) const {
        return clampCoord(floorDiv((int64_t)halves * x + 1, 2));
    }
    constexpr CRect toPixels(const CRect& r) const {
        return {toPixels(r.left), toPixels(r.top), toPixels(r.right), toPixels(r.bottom)};
    }
    // The face unit of window pixel p: the x with toPixels(x) <= p < toPixels(x + 1).
    constexpr CCoord toFace(CCoord p) const {
        return clampCoord(ceilDiv(2 * (int64_t)p + 1, halves) - 1);
    }
    constexpr CPoint toFace(const CPoint& p) const { return {toFace(p.h), toFace(p.v)}; }
    // The whole face units nearest to a size in pixels (a picture's size).
    constexpr CCoord sizeToFace(CCoord pixels) const {
        return clampCoord((2 * (int64_t)pixels + halves / 2) / halves);
    }

    constexpr bool operator==(const ContentScale&) const = default;

private:
    explicit constexpr ContentScale(int halfSteps) : halves(halfSteps) {}

    static constexpr int64_t floorDiv(int64_t a, int64_t b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }
    static constexpr int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }
    static constexpr CCoord clampCoord(int64_t v) {
        constexpr int64_t lo = std::numeric_limits<CCoord>::min(),
                          hi = std::numeric_limits<CCoord>::max();
        return (CCoord)(v < lo ? lo : (v > hi ? hi : v));
    }

    int halves = 2;
};
