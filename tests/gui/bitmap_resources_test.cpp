// The five bitmaps as the editor uses them: sizes, transparency and frames.
#include <gtest/gtest.h>

#include <cstdio>

#include "gui_test_support.h"

namespace {

struct BitmapRef {
    explicit BitmapRef(long id) : bitmap(new CBitmap(id)) {}
    ~BitmapRef() { bitmap->forget(); }
    CBitmap* operator->() const { return bitmap; }
    CBitmap* bitmap;
};

bool isWhite(uint32_t p) {
    return (p & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// Counts the non-white pixels of rows top..bottom of a bitmap.
int opaqueCount(const CBitmap* b, CCoord top, CCoord bottom) {
    int n = 0;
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
    BitmapRef missing(127);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getWidth(), 0);
}

TEST(Bitmaps, FaceNeverUsesTheTransparentWhite) {
    BitmapRef face(128);
    EXPECT_EQ(opaqueCount(face.bitmap, 0, 167), 778 * 167);
}

TEST(Bitmaps, HandlesAreDarkDotsOnWhite) {
    for (long id : {129L, 130L}) {
        BitmapRef b(id);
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
    EXPECT_GT(opaqueCount(b.bitmap, 14, 28), 15 * 14 / 2);
}

}  // namespace
