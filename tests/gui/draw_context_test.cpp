// Drawing into memory: the line end-point rule, rectangles and clipping,
// bitmap blits with the transparent colour, off-screen contexts and text.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gui_test_support.h"

namespace {

using guitest::solidBitmap;
// Paints on small surfaces in memory and reads the pixels back, so no window is needed. Typically
// a test fills a surface with kBack, draws in another colour and then asks paintedPixels() for the
// exact set of pixels or inkBox() for the bounds of a text. Both find painting by comparing with
// the background, so drawing in the background's own colour would go unnoticed. The expected
// numbers rest on rectangles that leave out their right and bottom edges and on lines that leave
// out their end point.
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBack{10, 20, 30, 255};

std::set<std::pair<int, int>> paintedPixels(const PixelSurface& s, uint32_t background) {
    std::set<std::pair<int, int>> out;
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background) out.insert({x, y});
    return out;
}

TEST(Lines, CoverTheStartAndStopShortOfTheEnd) {
    const struct {
        CPoint from, to;
        std::set<std::pair<int, int>> lit;
    } cases[] = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 6}, {4, 2}, {{4, 6}, {4, 5}, {4, 4}, {4, 3}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},  // zero length: nothing
    };
    // Swapping the end points changes the result: from 2 to 6 lights columns 2 to 5, from 6 to 2
    // lights 6 to 3. The pen still moves to the unpainted end point, so a following line starts
    // there and the joint is painted once.
    for (const auto& c : cases) {
        PixelSurface s(10, 10, packPixel(kBack));
        CDrawContext context(&s);
        context.setFrameColor(kRed);
        context.moveTo(c.from);
        context.lineTo(c.to);
        EXPECT_EQ(paintedPixels(s, packPixel(kBack)), c.lit)
            << c.from.h << "," << c.from.v << " -> " << c.to.h << "," << c.to.v;
        CPoint pen;
        context.getLoc(pen);
        EXPECT_EQ(pen, c.to);
    }
}

TEST(Lines, ASlopedLineHasOnePixelPerStepOfItsLongerSide) {
    PixelSurface s(40, 40, packPixel(kBack));
    CDrawContext context(&s);
    context.setFrameColor(kRed);
    context.moveTo(CPoint(3, 30));
    context.lineTo(CPoint(33, 12));
    const auto lit = paintedPixels(s, packPixel(kBack));
    // The line spans 30 columns and 18 rows: one pixel for each column from 3 to 32, with the end
    // column 33 left out.
    EXPECT_EQ(lit.size(), 30u);
    EXPECT_TRUE(lit.count({3, 30}));
    EXPECT_FALSE(lit.count({33, 12}));
}

// The response view's bars: a line from the bottom edge (row h, just outside
// a surface h rows high) up to h - v lights v - 1 pixels.
TEST(Lines, BarsFromTheBottomEdgeLightRowsAboveIt) {
    const CCoord h = 130;
    const struct {
        int height;
        CCoord firstRow;  // highest lit row; h means none lit
    } cases[] = {{0, h}, {1, h}, {2, 129}, {65, 66}, {130, 1}, {500, 1}};
    for (const auto& c : cases) {
        COffscreenContext off(nullptr, 4, h, kBack);
        off.setFrameColor(kRed);
        off.moveTo(CPoint(1, h));
        // A height of 2 runs from row 130 to row 128: row 130 is off the surface and 128 is the
        // excluded end, so only row 129 is lit. A height of 500 is held at row 0 by the max(), and
        // as the line's end that row stays unlit, just as for a height of 130.
        off.lineTo(CPoint(1, std::max<CCoord>(h - c.height, 0)));
        for (CCoord y = 0; y < h; ++y)
            EXPECT_EQ(off.getPoint(CPoint(1, y)) == kRed, y >= c.firstRow)
                << "height " << c.height << " row " << y;
    }
}

TEST(Rectangles, StrokeTheOutermostPixelsAndFillTheInside) {
    PixelSurface s(10, 10, packPixel(kBack));
    CDrawContext context(&s);
    context.setFrameColor(kRed);
    context.drawRect(CRect(2, 2, 6, 5));
    std::set<std::pair<int, int>> outline;
    // The rectangle is 4 columns by 3 rows, so its last column is 5 and its last row 4. Full top
    // and bottom rows plus one pixel on each side make 10.
    for (int x = 2; x < 6; ++x) outline.insert({x, 2}), outline.insert({x, 4});
    outline.insert({2, 3});
    outline.insert({5, 3});
    EXPECT_EQ(paintedPixels(s, packPixel(kBack)), outline);

    context.setFillColor(kRed);
    context.fillRect(CRect(2, 2, 6, 5));
    EXPECT_EQ(paintedPixels(s, packPixel(kBack)).size(), 12u);
}

TEST(Rectangles, DrawingStaysInsideTheClipAndTheSurface) {
    PixelSurface s(10, 10, packPixel(kBack));
    CDrawContext context(&s);
    context.setClipRect(CRect(3, 3, 7, 7));
    context.setFillColor(kRed);
    // Fills the whole clip, 4 * 4 = 16 pixels. The line after it runs across the surface from far
    // outside on both sides, so a single pixel escaping the clip would push the count past 16.
    context.fillRect(CRect(-100, -100, 100, 100));
    context.setFrameColor(kRed);
    context.moveTo(CPoint(-50, 0));
    context.lineTo(CPoint(50, 9));
    const auto lit = paintedPixels(s, packPixel(kBack));
    EXPECT_EQ(lit.size(), 16u);
    for (auto [x, y] : lit) EXPECT_TRUE(x >= 3 && x < 7 && y >= 3 && y < 7);
}

TEST(Blits, TransparentDrawingLeavesTheKeyColourOut) {
    CBitmap* b = solidBitmap(4, 4, kWhiteCColor);
    b->surface().setPixel(1, 1, packPixel(kRed));
    b->surface().setPixel(2, 3, packPixel(kRed));
    PixelSurface s(8, 8, packPixel(kBack));
    CDrawContext context(&s);
    // White is the key colour until another is set. Bitmap pixels (1, 1) and (2, 3) move by the
    // corner (2, 2) to (3, 3) and (4, 5).
    b->drawTransparent(&context, CRect(2, 2, 6, 6));
    EXPECT_EQ(paintedPixels(s, packPixel(kBack)), (std::set<std::pair<int, int>>{{3, 3}, {4, 5}}));
    b->draw(&context, CRect(2, 2, 6, 6));  // opaque: white too
    EXPECT_EQ(paintedPixels(s, packPixel(kBack)).size(), 16u);
    EXPECT_EQ(s.color(2, 2), kWhiteCColor);

    // Another key colour: now white is drawn and red left out.
    PixelSurface t(8, 8, packPixel(kBack));
    CDrawContext other(&t);
    b->setTransparentColor(kRed);
    b->drawTransparent(&other, CRect(0, 0, 4, 4));
    EXPECT_EQ(paintedPixels(t, packPixel(kBack)).size(), 14u);
    EXPECT_EQ(t.color(1, 1), kBack);
    b->forget();
}

TEST(Blits, OffsetPicksThePartOfTheBitmapAndEdgesAreClipped) {
    CBitmap* b = new CBitmap(10, 10);
    for (CCoord y = 0; y < 10; ++y)
        for (CCoord x = 0; x < 10; ++x)
            b->surface().setPixel(x, y, 0xFF000000u | (uint32_t)(y * 16 + x));
    PixelSurface s(6, 6, packPixel(kBack));
    CDrawContext context(&s);
    b->draw(&context, CRect(1, 1, 4, 4), CPoint(5, 6));
    EXPECT_EQ(s.pixel(1, 1) & 0xFF, 6u * 16 + 5);
    EXPECT_EQ(s.pixel(3, 3) & 0xFF, 8u * 16 + 7);
    EXPECT_EQ(s.pixel(4, 4), packPixel(kBack));
    // Beyond the bitmap's and the surface's edges: only what exists is copied.
    // Surface x 0 is bitmap x 8; bitmap x 10 (surface x 2) is past its edge.
    b->draw(&context, CRect(-3, 4, 20, 20), CPoint(5, 8));
    EXPECT_EQ(s.pixel(0, 4) & 0xFF, 8u * 16 + 8);
    EXPECT_EQ(s.pixel(1, 5) & 0xFF, 9u * 16 + 9);
    EXPECT_EQ(s.pixel(2, 4), packPixel(kBack));
    b->forget();
}

TEST(Offscreen, StartsFilledWithItsBackColourAndCopiesAPart) {
    COffscreenContext off(nullptr, 5, 4, CColor{0, 0, 200, 255});
    for (CCoord y = 0; y < 4; ++y)
        for (CCoord x = 0; x < 5; ++x)
            ASSERT_EQ(off.getPoint(CPoint(x, y)), (CColor{0, 0, 200, 255}));
    off.drawPoint(CPoint(3, 2), kRed);

    PixelSurface s(10, 10, packPixel(kBack));
    CDrawContext target(&s);
    // The source point is the target point - (6, 6) + (2, 1), so (7, 7) shows the red point at (3,
    // 2). The area is 3 by 2, six pixels.
    off.copyFrom(&target, CRect(6, 6, 9, 8), CPoint(2, 1));
    EXPECT_EQ(s.color(7, 7), kRed);  // source 3,2
    EXPECT_EQ(s.color(6, 6), (CColor{0, 0, 200, 255}));
    EXPECT_EQ(paintedPixels(s, packPixel(kBack)).size(), 6u);
    off.copyFrom(&target, CRect(8, 8, 30, 30));  // clipped to the target
    EXPECT_EQ(s.color(9, 9), (CColor{0, 0, 200, 255}));
}

// Bounding box of the pixels that differ from the background.
CRect inkBox(const PixelSurface& s, uint32_t background) {
    // Starts inside out, so that the first differing pixel sets all four edges; an untouched
    // surface leaves left beyond right, which the alignment test catches with isEmpty().
    CRect box(1 << 20, 1 << 20, -1, -1);
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(Text, IsCentredInItsRectangleAndAlignedAsAsked) {
    const CRect field(10, 5, 90, 19);  // 80 x 14, like a menu field
    const struct {
        CHoriTxtAlign align;
        CCoord expectedLeft;  // -1: centred
    } cases[] = {{kCenterText, -1}, {kLeftText, field.left}, {kRightText, -2}};
    for (const auto& c : cases) {
        PixelSurface s(100, 24, packPixel(kBack));
        CDrawContext context(&s);
        context.setFontColor(kWhiteCColor);
        context.drawString("HEH", field, false, c.align);
        const CRect ink = inkBox(s, packPixel(kBack));
        ASSERT_FALSE(ink.isEmpty());
        // Capitals 8 pixels high centred in 14 rows: rows 8..15 of the surface.
        EXPECT_EQ(ink.top, field.top + 3);
        EXPECT_EQ(ink.bottom, field.top + 11);
        // The sums are twice the centres, so a difference of 2 puts the centres one pixel apart.
        // The other alignments get one pixel as well, as ink need not start exactly at the text's
        // edge.
        if (c.align == kCenterText)
            EXPECT_LE(std::abs((ink.left + ink.right) - (field.left + field.right)), 2);
        else if (c.align == kLeftText)
            EXPECT_LE(std::abs(ink.left - field.left), 1);
        else
            EXPECT_LE(std::abs(ink.right - field.right), 1);
    }
    EXPECT_EQ(CDrawContext::getStringWidth("HEH"),
              2 * CDrawContext::getStringWidth("H") + CDrawContext::getStringWidth("E"));
    // Characters the font lacks take the place of a question mark.
    EXPECT_EQ(CDrawContext::getStringWidth("\x01\x85"), 2 * CDrawContext::getStringWidth("?"));
}

TEST(Text, NeverLeavesItsRectangle) {
    PixelSurface s(60, 20, packPixel(kBack));
    CDrawContext context(&s);
    context.setFontColor(kWhiteCColor);
    context.drawString("a long text that cannot fit", CRect(20, 4, 40, 16));
    const CRect ink = inkBox(s, packPixel(kBack));
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 16);
}

TEST(Text, ShadowIsTheTextInDarkGreyOnePixelRightAndDown) {
    const CColor back{75, 75, 75, 255}, shadow{40, 40, 40, 255};
    // Draws a display straight onto a bare surface, without a frame. Back and frame colours are
    // the same, so that only text and shadow stand out from the box, and the conversion ignores
    // the value, so both styles show one text.
    auto render = [&](long style) {
        PixelSurface s(70, 14);
        CDrawContext context(&s);
        CParamDisplay display(CRect(0, 0, 66, 14), nullptr, style);
        display.setBackColor(back);
        display.setFrameColor(back);
        display.setFontColor(kWhiteCColor);
        display.setShadowColor(shadow);
        display.setStringConvert([](float, char* t) { std::snprintf(t, 256, "LP 30dB"); });
        display.draw(&context);
        return s;
    };
    const PixelSurface plain = render(kHorizontal), shaded = render(kHorizontal | kShadowText);
    int shadowPixels = 0;
    for (CCoord y = 0; y < 14; ++y)
        for (CCoord x = 0; x < 66; ++x) {
            const CColor p = shaded.color(x, y), q = plain.color(x, y);
            // Full text pixels are the same with or without the shadow.
            if (q == kWhiteCColor) {
                // The shadow lies under the text, so where the two overlap the text wins.
                EXPECT_EQ(p, kWhiteCColor);
            }
            if (p == shadow) {
                // A solid shadow pixel lies right-below a solid text pixel.
                EXPECT_GE(plain.color(x - 1, y - 1).red, 240) << x << "," << y;
            }
            // Text blends from 75 up towards white and shadow from 75 down to 40, so a red value
            // below 75 can come only from the shadow, soft edges included.
            if (p.red < back.red) {
                // Anything darker than the box is shadow, cast by text up-left.
                ++shadowPixels;
                EXPECT_GT(plain.color(x - 1, y - 1).red, back.red) << x << "," << y;
            }
        }
    // Keeps the checks above from passing on a picture that has no shadow at all.
    EXPECT_GT(shadowPixels, 10);
    // No frame colour differs from the back colour: the box is uniform.
    EXPECT_EQ(shaded.color(0, 0), back);
    EXPECT_EQ(shaded.color(65, 13), back);
}

}  // namespace
