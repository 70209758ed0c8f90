// The five bitmaps as the editor uses them, and the whole face with every
// control of the editor's layout placed over it (written as a screenshot).
#include <gtest/gtest.h>

#include <cstdio>

#include "gui_test_support.h"

namespace {

using guitest::FrameFixture;

// Holds one reference to a bitmap for the length of a scope: the constructor keeps the reference
// that new gives and the destructor returns it with forget. Keep each one in place, because a copy
// would give the same reference back twice.
struct BitmapRef {
    explicit BitmapRef(long id) : bitmap(new CBitmap(id)) {}
    ~BitmapRef() { bitmap->forget(); }
    CBitmap* operator->() const { return bitmap; }
    CBitmap* bitmap;
};

// The mask drops the top byte, so 0x00FFFFFF and 0xFFFFFFFF both count as white.
bool isWhite(uint32_t p) {
    return (p & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// Counts the non-white pixels of rows top..bottom of a bitmap.
int opaqueCount(const CBitmap* b, CCoord top, CCoord bottom) {
    int n = 0;
    // The bottom row is excluded, so 0..16 and 16..32 share no row.
    for (CCoord y = top; y < bottom; ++y)
        for (CCoord x = 0; x < b->getWidth(); ++x) n += !isWhite(b->surface().pixel(x, y));
    return n;
}

TEST(Bitmaps, HaveTheirExactSizes) {
    const struct {
        long id;
        CCoord w, h;
    } expected[] = {{128, 778, 167}, {129, 7, 7}, {130, 9, 9}, {131, 21, 96}, {132, 15, 28}};
    for (const auto& e : expected) {
        BitmapRef b(e.id);
        ASSERT_TRUE(b->isLoaded()) << e.id;
        EXPECT_EQ(b->getWidth(), e.w) << e.id;
        EXPECT_EQ(b->getHeight(), e.h) << e.id;
    }
    // An id without a bitmap still gives an object that can be asked for its size and must be
    // released.
    BitmapRef missing(127);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getWidth(), 0);
}

TEST(Bitmaps, FaceNeverUsesTheTransparentWhite) {
    BitmapRef face(128);
    // 778 * 167 is the whole area, so a single white pixel fails the test.
    EXPECT_EQ(opaqueCount(face.bitmap, 0, 167), 778 * 167);
}

TEST(Bitmaps, HandlesAreDarkDotsOnWhite) {
    for (long id : {129L, 130L}) {
        BitmapRef b(id);
        // Both sizes are odd, so there is one middle pixel: 7 gives c = 3 and 9 gives c = 4. The
        // loop below then ends exactly on the edges, c - d = 0 and c + d = n - 1.
        const CCoord n = b->getWidth(), c = n / 2;
        const CColor centre = b->surface().color(c, c);
        EXPECT_LT(centre.red, 90) << id;  // dark grey
        EXPECT_EQ(centre.red, centre.green);
        for (CPoint corner :
             {CPoint(0, 0), CPoint(n - 1, 0), CPoint(0, n - 1), CPoint(n - 1, n - 1)})
            EXPECT_TRUE(isWhite(b->surface().pixel(corner.h, corner.v))) << id;
        // Round and centred: the same in every direction from the centre.
        for (CCoord d = 0; d <= c; ++d) {
            EXPECT_EQ(b->surface().pixel(c - d, c), b->surface().pixel(c + d, c)) << id;
            EXPECT_EQ(b->surface().pixel(c, c - d), b->surface().pixel(c, c + d)) << id;
        }
    }
}

TEST(Bitmaps, TypeArrowFramesShowOnlyThePressedHalf) {
    // The 96 rows are three frames of 32, each with an upper and a lower half of 16 rows.
    BitmapRef b(131);
    EXPECT_GT(opaqueCount(b.bitmap, 0, 16), 100);   // frame 0: pressed up arrow above
    EXPECT_EQ(opaqueCount(b.bitmap, 16, 32), 0);    // and nothing below
    EXPECT_EQ(opaqueCount(b.bitmap, 32, 64), 0);    // frame 1: all white
    EXPECT_EQ(opaqueCount(b.bitmap, 64, 80), 0);    // frame 2: nothing above
    EXPECT_GT(opaqueCount(b.bitmap, 80, 96), 100);  // and the pressed down arrow below
}

TEST(Bitmaps, SwitchFramesAreOffThenLit) {
    BitmapRef b(132);
    EXPECT_EQ(opaqueCount(b.bitmap, 0, 14), 0);
    // More than half of the lit frame, 105 of its 210 pixels, must be coloured.
    EXPECT_GT(opaqueCount(b.bitmap, 14, 28), 15 * 14 / 2);
}

// The editor's layout: every control over its part of the face.
struct Layout : FrameFixture {
    // Builds every control, gives up the local bitmap references and draws once, so a test can
    // read the surface straight away.
    Layout() : FrameFixture(778, 167) {
        // The knob mode is global, so it is set here instead of relying on what an earlier test
        // left.
        editor->setKnobMode(kLinearMode);
        background = new CBitmap(128);
        frame().setBackground(background);
        auto* small = new CBitmap(129);
        auto* large = new CBitmap(130);
        auto* rocker = new CBitmap(131);
        auto* sw = new CBitmap(132);
        const CColor white{255, 255, 255, 255};
        // White parts of these four let the face show through. The background gets no such colour,
        // as it is drawn whole.
        for (CBitmap* b : {small, large, rocker, sw}) b->setTransparentColor(white);

        auto knob = [&](CRect r, long tag, CBitmap* handle, float value) {
            // The body is taken from the face at the knob's own top left corner, so it repaints
            // the pixels already there. The screenshot test below depends on this.
            auto* k = add(new CKnob(r, &listener, tag, background, handle, r.getTopLeft()));
            k->setTransparency(true);
            // The handle's circle has radius width / 2 - inset: 61 / 2 - 6 = 24.5 for the large
            // knob, 38 / 2 - 6 = 13 for the small ones.
            k->setInsetValue(6);
            k->setValue(value);
            return k;
        };
        cutoff = knob(CRect(157, 14, 218, 75), 1, large, 0.5967f);
        knob(CRect(319, 26, 357, 64), 2, small, 0.5984f);
        knob(CRect(156, 112, 194, 150), 4, small, 0.2f);
        knob(CRect(294, 112, 332, 150), 6, small, 1.0f);

        auto styleField = [&](CParamDisplay* d, CColor back) {
            d->setShadowColor(CColor{40, 40, 40, 255});
            d->setFont(kNormalFontSmall);
            d->setFontColor(white);
            d->setBackColor(back);
            // Same colour as the back, so no border stands out.
            d->setFrameColor(back);
        };
        auto menu = [&](CRect r, long tag, CColor back, long perColumn,
                        std::initializer_list<const char*> names, long current) {
            auto* m =
                new COptionMenu(r, &listener, tag, nullptr, nullptr, kCheckStyle | kShadowText);
            styleField(m, back);
            m->setNbItemsPerColumn(perColumn);
            for (const char* n : names) m->addEntry(n);
            // An index from 0 into the entries just added: 1 selects "LP 30dB" in the first menu.
            m->setCurrent(current);
            return add(m);
        };
        menu(CRect(78, 39, 144, 53), 110, CColor{75, 75, 75, 255}, 15, {"off", "LP 30dB"}, 1);
        menu(CRect(78, 117, 144, 131), 111, CColor{59, 59, 59, 255}, 15, {"off", "Tube amp"}, 1);
        menu(CRect(437, 100, 515, 114), 119, CColor{42, 42, 42, 255}, 20, {"Init Program"}, 0);
        auto display = [&](CRect r, CColor back, float value, CParamDisplay::StringConvert f) {
            auto* d = new CParamDisplay(r, nullptr, kHorizontal | kShadowText);
            styleField(d, back);
            d->setValue(value);
            d->setStringConvert(f);
            return add(d);
        };
        // The converter ignores the value and prints a fixed text.
        display(CRect(241, 39, 306, 53), CColor{73, 73, 73, 255}, 0.5967f,
                [](float, char* t) { std::snprintf(t, 256, "%d Hz", 1814); });
        // Two decimals: 0.5984 shows as 0.60.
        display(CRect(376, 39, 441, 53), CColor{57, 57, 57, 255}, 0.5984f,
                [](float v, char* t) { std::snprintf(t, 256, "%.2f", v); });
        // Both rockers share one tag and one strip; 32 is the height of a frame in it. The second
        // point of the rectangle is a size, so the first rocker covers 50, 30 to 71, 62.
        for (CPoint at : {CPoint(50, 30), CPoint(50, 108)}) {
            auto* r = add(new CRockerSwitch(CRect(at, CPoint(21, 32)), &listener, 112, 32, rocker,
                                            CPoint(0, 0), kVertical));
            r->setTransparency(true);
        }
        auto onOff = [&](CPoint at, long tag, float value) {
            auto* b = add(new COnOffButton(CRect(at, CPoint(15, 14)), &listener, tag, sw, 0));
            b->setTransparency(true);
            b->setValue(value);
        };
        onOff(CPoint(354, 117), 7, 0.0f);
        onOff(CPoint(218, 117), 5, 1.0f);
        for (CRect r :
             {CRect(453, 0, 533, 50), CRect(489, 121, 519, 133), CRect(456, 121, 486, 133),
              CRect(489, 136, 519, 148), CRect(456, 136, 486, 148), CRect(426, 100, 436, 106),
              CRect(426, 106, 436, 112)}) {
            // Like the knobs, these buttons take their picture from the face at their own
            // position.
            auto* k = add(new CKickButton(r, &listener, 114, 0, background, r.getTopLeft()));
            k->setTransparency(true);
        }
        // The controls hold their own references by now, so the bitmaps live on until the last
        // control using them goes.
        for (CBitmap* b : {small, large, rocker, sw}) b->forget();
        frame().draw();
    }
    // Runs before the base class deletes the frame, so the frame and its controls still hold the
    // background through their own references.
    ~Layout() { background->forget(); }

    CBitmap* background;
    CKnob* cutoff;
};

TEST(FaceLayout, DrawsEveryControlOverTheFaceAndKeepsAScreenshot) {
    Layout layout;
    const PixelSurface& s = layout.frame().surface();
    // The knob bodies are the face itself; only the handle differs.
    BitmapRef face(128);
    // Counts over the large knob's 61 by 61 rectangle.
    int differing = 0;
    for (CCoord y = 14; y < 75; ++y)
        for (CCoord x = 157; x < 218; ++x)
            differing += s.pixel(x, y) != face->surface().pixel(x, y);
    EXPECT_GT(differing, 20);
    // The handle bitmap is 9 by 9, so at most 81 pixels may change; more would mean that the body
    // is shifted against the face.
    EXPECT_LT(differing, 9 * 9 + 1);
    // The lit routing button shows its frame; the unlit bypass shows the face.
    for (CCoord y = 117; y < 131; ++y)
        for (CCoord x = 354; x < 369; ++x) ASSERT_EQ(s.pixel(x, y), face->surface().pixel(x, y));
    // The middle of the lit button: 218 + 7, 117 + 7.
    EXPECT_NE(s.pixel(225, 124), face->surface().pixel(225, 124));
    EXPECT_TRUE(layout.window().writeScreenshot(guitest::artefactPath("vornak_gui_face.png")));
}

}  // namespace
