// The response view's pixels: the bars' rows and greys over the grid.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {

using namespace editortest;

using ScopePixels = OpenEditor;

CColor at(CFrame& frame, CCoord x, CCoord y) {
    return frame.surface().color(x, y);
}

// Reads the background bitmap at the same coordinates as the frame, which gives the expected pixel
// wherever the view has drawn no bar.
CColor faceAt(const MxEditor& editor, CCoord x, CCoord y) {
    return editor.background->surface().color(x, y);
}

CColor grey(uint8_t g) {
    return CColor{g, g, g, 255};
}

// A view row is lit when it shows the column's grey instead of the grid.
bool lit(CFrame& frame, const CRect& r, int column, int row, uint8_t g) {
    return at(frame, r.left + column, r.top + row) == grey(g);
}

TEST_F(ScopePixels, BarsBrightenFromLeftToRight) {
    CScope* scope = editor->scope;
    // A height of 130 lights rows 1 to 129, so row 100 is inside the bar in every column sampled
    // below.
    for (int32_t& h : scope->columnHeights) h = 130;
    scope->redraw();
    const CRect r = scope->getViewSize();
    // The grey is (column * 100 + 10000) / 150 in integer division: column 0 gives 66, column 90
    // gives 19000 / 150 = 126 and column 179 gives 27900 / 150 = 186.
    EXPECT_EQ(at(frame(), r.left, r.top + 100), grey(66));
    EXPECT_EQ(at(frame(), r.left + 90, r.top + 100), grey(126));
    EXPECT_EQ(at(frame(), r.left + 179, r.top + 100), grey(186));
}

TEST_F(ScopePixels, AColumnLightsTheRowsBelowItsHeight) {
    CScope* scope = editor->scope;
    const CRect r = scope->getViewSize();
    struct Case {
        int column;
        int32_t height;
        int firstLitRow;  // 130: none
    };
    // From 2 to 130 the first lit row is 131 - height, so 65 starts at row 66 and 2 lights row 129
    // alone. Heights of 1 or less light nothing, and larger ones stop at row 1. INT32_MIN is here
    // because 131 - height would overflow for it.
    const Case cases[] = {
        {10, 1, 130},  {11, 0, 130},         {12, -40, 130},     {13, 2, 129},
        {14, 65, 66},  {15, 129, 2},         {16, 130, 1},       {17, 131, 1},
        {18, 5000, 1}, {19, INT32_MIN, 130}, {20, INT32_MAX, 1},
    };
    // Each case has a column of its own, so a single redraw covers them all.
    for (const Case& c : cases) scope->columnHeights[c.column] = c.height;
    scope->redraw();
    for (const Case& c : cases) {
        const uint8_t g = (uint8_t)((c.column * 100 + 10000) / 150);
        for (int row = 0; row < 130; ++row) {
            if (row >= c.firstLitRow)
                EXPECT_TRUE(lit(frame(), r, c.column, row, g)) << c.height << " row " << row;
            else
                EXPECT_EQ(at(frame(), r.left + c.column, r.top + row),
                          faceAt(*editor, r.left + c.column, r.top + row))
                    << c.height << " row " << row;
        }
    }
}

TEST_F(ScopePixels, BeforeTheFirstIdleEveryBarIsAtHalfHeight) {
    // Painted with no idle call in this test, so the bars come from the heights the view starts
    // with.
    frame().draw();
    const CRect r = editor->scope->getViewSize();
    for (int column = 0; column < 180; ++column) {
        const uint8_t g = (uint8_t)((column * 100 + 10000) / 150);
        EXPECT_TRUE(lit(frame(), r, column, 66, g)) << column;
        EXPECT_TRUE(lit(frame(), r, column, 129, g)) << column;
        EXPECT_EQ(at(frame(), r.left + column, r.top + 65),
                  faceAt(*editor, r.left + column, r.top + 65))
            << column;
    }
}

TEST_F(ScopePixels, TheOffTypeDrawsHalfBarsAfterIdleToo) {
    audio->setParameter(kParamFiltType, 0.005f);
    editor->idle();
    for (int column = 0; column < 180; ++column)
        EXPECT_EQ(editor->scope->columnHeights[column], 65);
    const CRect r = editor->scope->getViewSize();
    // The two 66s are unrelated: the row is 131 - 65, the grey is 10000 / 150 for column 0.
    EXPECT_TRUE(lit(frame(), r, 0, 66, 66));
    EXPECT_EQ(at(frame(), r.left, r.top + 65), faceAt(*editor, r.left, r.top + 65));
}

// The view covers exactly its rectangle: the face around it is untouched.
TEST_F(ScopePixels, DrawsOnlyInsideItsRectangle) {
    // Far more than the 130 rows, so a bar that was not limited would spill above the view.
    for (int32_t& h : editor->scope->columnHeights) h = 1000;
    editor->scope->redraw();
    const CRect r = editor->scope->getViewSize();
    // Runs from one row above to the bottom row itself, which is already outside, so the corners
    // are checked too.
    for (CCoord y = r.top - 1; y <= r.bottom; ++y) {
        EXPECT_EQ(at(frame(), r.left - 1, y), faceAt(*editor, r.left - 1, y)) << y;
        EXPECT_EQ(at(frame(), r.right, y), faceAt(*editor, r.right, y)) << y;
    }
    for (CCoord x = r.left; x < r.right; ++x) {
        EXPECT_EQ(at(frame(), x, r.top), faceAt(*editor, x, r.top)) << x;  // row 0 never lit
        EXPECT_EQ(at(frame(), x, r.bottom), faceAt(*editor, x, r.bottom)) << x;
    }
}

}  // namespace
