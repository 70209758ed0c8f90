// The toolkit at a content scale: the mapping between face units and window
// pixels, and what a context and a frame of scale 1.5 or 2 paint and where
// they send the mouse.
#include "gui/content_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/offscreen_context.h"
#include "gui/platform/headless/headless_window.h"
#include "gui/view.h"

namespace {

// Checks the arithmetic between face units and window pixels first, then the contexts, text,
// pictures and frames built on it. Apart from the first test, scales come from scaleOf(), which
// unwraps the optional result and so throws for a factor that fromFactor() refuses. The drawing
// and mouse tests compute their expected positions with toPixels() and toFace() themselves, so
// they mean something only while the edge test holds. A bare context gets its scale by setScale(),
// a frame in its constructor.
ContentScale scaleOf(double factor) {
    return ContentScale::fromFactor(factor).value();
}

TEST(ContentScale, TakesOnlyTheFactorsThereIsArtworkFor) {
    struct Case {
        double factor;
        bool taken;
    };
    const Case cases[] = {{1.0, true},
                          {1.5, true},
                          {2.0, true},
                          {0.0, false},
                          {-2.0, false},
                          {1.25, false},
                          {2.5, false},
                          {std::numeric_limits<double>::quiet_NaN(), false},
                          {std::numeric_limits<double>::infinity(), false}};
    for (const Case& c : cases) {
        const auto scale = ContentScale::fromFactor(c.factor);
        EXPECT_EQ(scale.has_value(), c.taken) << c.factor;
        if (scale) {
            EXPECT_EQ(scale->factor(), c.factor);
        }
    }
}

TEST(ContentScale, EdgesRoundHalvesUpAndEveryPixelBelongsToTheUnitThatHoldsIt) {
    struct Case {
        double factor;
        CCoord face, pixels;
    };
    // Halves go up towards plus infinity, not away from zero: 167 * 1.5 = 250.5 gives 251, while
    // -3 * 1.5 = -4.5 gives -4 and -1 * 1.5 = -1.5 gives -1.
    const Case edges[] = {{1.0, 778, 778}, {1.5, 778, 1167}, {1.5, 167, 251}, {1.5, 1, 2},
                          {1.5, -1, -1},   {1.5, -3, -4},    {2.0, 167, 334}, {2.0, -5, -10}};
    for (const Case& c : edges)
        EXPECT_EQ(scaleOf(c.factor).toPixels(c.face), c.pixels) << c.factor << " " << c.face;
    for (double factor : {1.0, 1.5, 2.0}) {
        const ContentScale s = scaleOf(factor);
        // Starts below zero so that a conversion truncating towards zero would show. At 1.5, unit
        // 0 takes pixels 0 and 1, unit 1 takes only pixel 2, and unit 2 starts at 3.
        for (CCoord x = -40; x < 800; ++x) {
            // The unit's pixels follow one another without a gap, one or two wide.
            const CCoord width = s.toPixels(x + 1) - s.toPixels(x);
            ASSERT_GE(width, 1);
            ASSERT_LE(width, 2);
            for (CCoord p = s.toPixels(x); p < s.toPixels(x + 1); ++p)
                ASSERT_EQ(s.toFace(p), x) << factor << " pixel " << p;
        }
    }
    // Far outside: no overflow, the order kept.
    const ContentScale two = scaleOf(2.0);
    EXPECT_EQ(two.toPixels(std::numeric_limits<CCoord>::max()), std::numeric_limits<CCoord>::max());
    EXPECT_LT(two.toFace(std::numeric_limits<CCoord>::min()), 0);
}

TEST(ScaledDrawing, FillsAndStrokesWholeFaceUnitsAtTheirPixels) {
    for (double factor : {1.5, 2.0}) {
        const ContentScale s = scaleOf(factor);
        PixelSurface surface(s.toPixels(20), s.toPixels(10), 0xFF000000u);
        CDrawContext context(&surface);
        context.setScale(s);
        const CRect box(3, 2, 9, 7);
        context.setFillColor(kRedCColor);
        context.fillRect(box);
        context.setFrameColor(kBlueCColor);
        context.moveTo(CPoint(11, 1));
        context.lineTo(CPoint(11, 8));  // rows 1 ... 7
        const CRect pixels = s.toPixels(box);
        // A stroke is one face unit wide, so the line fills unit column 11: at 1.5 that is pixel
        // column 17 alone (16.5 goes up to 17, the next edge is 18), at 2 it is columns 22 and 23.
        // The box at 1.5 covers pixels 5 to 13 across and 3 to 10 down.
        const CRect line(s.toPixels(11), s.toPixels(1), s.toPixels(12), s.toPixels(8));
        for (CCoord y = 0; y < surface.height(); ++y)
            for (CCoord x = 0; x < surface.width(); ++x) {
                const CColor expected = pixels.pointInside(CPoint(x, y)) ? kRedCColor
                                        : line.pointInside(CPoint(x, y)) ? kBlueCColor
                                                                         : kBlackCColor;
                ASSERT_EQ(surface.color(x, y), expected) << factor << ": " << x << ", " << y;
            }
        EXPECT_EQ(context.getPoint(CPoint(3, 2)), kRedCColor);
        EXPECT_EQ(context.getPoint(CPoint(9, 2)), kBlackCColor);
    }
}

TEST(ScaledDrawing, TextUsesTheFontOfTheScaleInsideTheFieldsPixels) {
    const char* text = "Cutoff 1813 Hz";
    const CCoord oneX = CDrawContext::getStringWidth(text);
    for (double factor : {1.5, 2.0}) {
        const ContentScale s = scaleOf(factor);
        PixelSurface surface(s.toPixels(120), s.toPixels(30), 0xFF000000u);
        CDrawContext context(&surface);
        context.setScale(s);
        // The scaled face is about factor times as wide as the 11-pixel one.
        const CCoord width = context.stringWidthInPixels(text);
        EXPECT_GT(width, (CCoord)std::floor(oneX * factor) - 4) << factor;
        EXPECT_LT(width, (CCoord)std::ceil(oneX * factor) + 4) << factor;
        const CRect field(10, 5, 110, 19);
        context.setFontColor(kWhiteCColor);
        context.drawString(text, field);
        const CRect inside = s.toPixels(field);
        // Starts inside out, left beyond right, so that the first inked pixel sets all four edges.
        // Right and bottom lie one past the last inked pixel.
        CRect inked(surface.width(), surface.height(), 0, 0);
        for (CCoord y = 0; y < surface.height(); ++y)
            for (CCoord x = 0; x < surface.width(); ++x)
                if (surface.color(x, y) != kBlackCColor) {
                    ASSERT_TRUE(inside.pointInside(CPoint(x, y))) << x << ", " << y;
                    inked = CRect(std::min(inked.left, x), std::min(inked.top, y),
                                  std::max(inked.right, x + 1), std::max(inked.bottom, y + 1));
                }
        // Centred in the field's pixels, within a pixel's rounding.
        EXPECT_NEAR((inked.left + inked.right) / 2.0, (inside.left + inside.right) / 2.0, 2.5);
        // Fails if the text was cut off or drawn with the unscaled font; a few pixels are allowed
        // for blank margins at its ends.
        EXPECT_GT(inked.width(), width - 4);
    }
}

TEST(ScaledDrawing, APictureOfAnotherScaleShowsThePixelBeneathEachCentre) {
    // A 1x picture of four columns drawn by a 2x context covers twice the pixels.
    CBitmap* picture = new CBitmap(4, 1);
    // Red alone tells the columns apart: 0, 60, 120, 180. Pixel 5 of the scaled row has its centre
    // over unit 2, so it must read 120.
    for (CCoord x = 0; x < 4; ++x)
        picture->surface().setPixel(x, 0, packPixel({(uint8_t)(x * 60), 0, 0, 255}));
    PixelSurface surface(8, 2, 0xFF000000u);
    CDrawContext context(&surface);
    context.setScale(scaleOf(2.0));
    picture->draw(&context, CRect(0, 0, 4, 1));
    for (CCoord x = 0; x < 8; ++x)
        for (CCoord y = 0; y < 2; ++y) EXPECT_EQ(surface.color(x, y).red, (x / 2) * 60) << x;
    picture->forget();
}

// A view that keeps the face points the mouse reached it at.
class PointRecorder : public CView {
public:
    using CView::CView;
    // The point is copied as it arrives, already in face units. The press is answered as handled,
    // and the test then expects the moves and the release here too, even from outside the view.
    CMouseEventResult onMouseDown(CPoint& where, const long&) override {
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long&) override {
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long&) override {
        points.push_back(where);
        return kMouseEventHandled;
    }
    std::vector<CPoint> points;
};

TEST(ScaledFrame, HasTheScaledSurfaceAndHandsTheViewsFaceUnits) {
    for (double factor : {1.0, 1.5, 2.0}) {
        const ContentScale s = scaleOf(factor);
        CFrame frame(CRect(0, 0, 100, 50), nullptr, nullptr, s);
        EXPECT_EQ(frame.getScale(), s);
        EXPECT_EQ(frame.surface().width(), s.toPixels(100));
        EXPECT_EQ(frame.surface().height(), s.toPixels(50));
        auto* view = new PointRecorder(CRect(20, 10, 40, 30));
        view->remember();
        frame.addView(view);
        HeadlessWindow& window = *headlessWindowOf(&frame);
        // The last pixel of unit (20, 10) and the first of unit (39, 29); a
        // pixel left of the view reaches nothing.
        window.mouseDown(CPoint(s.toPixels(21) - 1, s.toPixels(11) - 1));
        window.mouseMove(CPoint(s.toPixels(39), s.toPixels(29)));
        // The button is still down, so the view goes on receiving moves beyond its edges, and even
        // from outside the window.
        window.mouseMove(CPoint(-7, -7));
        window.mouseUp(CPoint(s.toPixels(39), s.toPixels(29)));
        window.click(CPoint(s.toPixels(20) - 1, s.toPixels(15)));
        ASSERT_EQ(view->points.size(), 4u) << factor;
        EXPECT_EQ(view->points[0], CPoint(20, 10));
        EXPECT_EQ(view->points[1], CPoint(39, 29));
        // Negative pixels round down to their unit: at 1.5, pixel -7 is in unit -5, whose pixels
        // start at -7; at 2 it is in unit -4.
        EXPECT_EQ(view->points[2], s.toFace(CPoint(-7, -7)));
        EXPECT_EQ(view->points[3], CPoint(39, 29));
        // Unlike the points the views get, the frame's last mouse position stays in window pixels.
        EXPECT_EQ(frame.getLastMousePosition(), CPoint(s.toPixels(20) - 1, s.toPixels(15)));
        // A redrawn view is presented at its pixels.
        view->redraw();
        EXPECT_EQ(window.lastPresented(), s.toPixels(CRect(20, 10, 40, 30)));
        view->forget();
    }
}

TEST(ScaledFrame, AnOffscreenPictureForAPlaceKeepsTheFramesPixelGrid) {
    const ContentScale s = scaleOf(1.5);
    CFrame frame(CRect(0, 0, 40, 20), nullptr, nullptr, s);
    // Unit 7 starts at pixel 11 (10.5 up) in the frame; an offscreen picture
    // for a place at x = 5 keeps that: its unit 2 starts 11 - 8 = 3 pixels in.
    COffscreenContext offscreen(&frame, 10, 4, kBlackCColor, CPoint(5, 3));
    EXPECT_EQ(offscreen.surface().width(), s.toPixels(15) - s.toPixels(5));
    offscreen.setFillColor(kRedCColor);
    // Unit 2 here is unit 7 of the frame, one pixel wide (11 to 12). Scaled from the picture's own
    // zero it would span pixels 3 and 4, and the copy would redden frame pixel 12 as well.
    offscreen.fillRect(CRect(2, 0, 3, 4));
    // No setScale() here, so the check below also relies on a context built with a frame drawing
    // at that frame's scale.
    CDrawContext context(&frame.surface(), &frame);
    offscreen.copyFrom(&context, CRect(5, 3, 15, 7));
    // The row checked is unit 4 of the frame, which is row 1 of the picture. Of pixels 8 to 22
    // only 11 may be red.
    for (CCoord x = s.toPixels(5); x < s.toPixels(15); ++x)
        EXPECT_EQ(frame.surface().color(x, s.toPixels(4)) == kRedCColor,
                  x >= s.toPixels(7) && x < s.toPixels(8))
            << x;
}

}  // namespace
