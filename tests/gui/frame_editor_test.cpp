// The frame's ownership and redrawing, reference-counted bitmaps, and what
// the frame passes to its owner.
#include <gtest/gtest.h>

#include "gui_test_support.h"

namespace {

using guitest::FrameFixture;
using guitest::FrameRequest;
using guitest::solidBitmap;

// Two distinct colours, so one pixel tells whether the face or a view painted last.
constexpr CColor kFace{90, 90, 90, 255}, kInk{200, 10, 10, 255};

// A view that counts its drawings and paints its rectangle.
class CountingView : public CView {
public:
    explicit CountingView(const CRect& r, int* destroyedCount = nullptr)
        : CView(r), destroyed(destroyedCount) {}
    ~CountingView() override {
        if (destroyed) ++*destroyed;
    }
    void draw(CDrawContext* context) override {
        ++draws;
        context->setFillColor(kInk);
        context->fillRect(size);
    }
    int draws = 0;
    // May be null. Otherwise the counter must outlive the view, whose destructor writes to it.
    int* destroyed;
};

TEST(Frame, IdleDrawsOnlyTheViewsMarkedDirty) {
    FrameFixture f;
    auto* a = f.add(new CountingView(CRect(0, 0, 10, 10)));
    auto* b = f.add(new CountingView(CRect(20, 0, 30, 10)));
    f.frame().idle();  // both new views are dirty
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    f.frame().idle();
    EXPECT_EQ(a->draws, 1);
    // Only this view is marked, so the next idle must leave the other one's count at 1.
    b->setDirty();
    f.frame().idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_FALSE(b->isDirty());
    // The presented area is the dirty view's rectangle alone, not one that also spans the clean
    // view.
    EXPECT_EQ(f.window().lastPresented(), CRect(20, 0, 30, 10));
}

TEST(Frame, RedrawDrawsAtOnce) {
    FrameFixture f;
    auto* a = f.add(new CountingView(CRect(0, 0, 10, 10)));
    f.frame().idle();
    // The first idle has already presented, so the check below compares against this count, not
    // zero.
    const int presents = f.window().presentCount();
    a->redraw();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(f.window().presentCount(), presents + 1);
    EXPECT_EQ(f.frame().surface().color(5, 5), kInk);
}

TEST(Frame, OwnsItsViewsAndReleasesThemOnlyWhenAsked) {
    int destroyed = 0;
    {
        FrameFixture f;
        auto* kept = f.add(new CountingView(CRect(0, 0, 5, 5), &destroyed));
        auto* other = f.add(new CountingView(CRect(5, 0, 10, 5), &destroyed));
        EXPECT_EQ(f.frame().getNbViews(), 2);
        // The view now has two references, the frame's and the test's. removeAll(false) drops
        // neither, and addView takes over the spare one without adding another. The later forget
        // therefore leaves one, and removeView brings it to zero.
        kept->remember();
        f.frame().removeAll(false);  // taken out, not released: the caller now owns them
        EXPECT_EQ(f.frame().getNbViews(), 0);
        EXPECT_EQ(destroyed, 0);
        // This view had only its first reference, so it is deleted here.
        other->forget();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(kept->getFrame(), nullptr);
        EXPECT_TRUE(f.frame().addView(kept));
        EXPECT_FALSE(f.frame().addView(nullptr));
        kept->forget();  // the frame's reference remains
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(f.frame().removeView(kept));  // released
        EXPECT_EQ(destroyed, 2);
        f.add(new CountingView(CRect(0, 0, 5, 5), &destroyed));
        f.editor->close();  // deleting the frame deletes the views in it
        EXPECT_EQ(destroyed, 3);
    }
}

TEST(Bitmaps, AreSharedByReferenceCount) {
    FrameFixture f;
    CBitmap* b = solidBitmap(10, 10, kFace);
    EXPECT_EQ(b->getNbReference(), 1);
    f.add(new CKickButton(CRect(0, 0, 10, 10), &f.listener, 1, 0, b, CPoint()));
    // The same bitmap serves as body and handle, and the knob counts it once for each.
    f.add(new CKnob(CRect(10, 0, 20, 10), &f.listener, 2, b, b, CPoint()));
    EXPECT_EQ(b->getNbReference(), 4);  // ours, the button's, the knob's two
    f.frame().setBackground(b);
    EXPECT_EQ(b->getNbReference(), 5);
    f.editor->close();
    // Closing the editor deletes the frame, which gives back its background reference and the
    // three held by its controls: 5 - 4 = 1.
    EXPECT_EQ(b->getNbReference(), 1);
    b->forget();
}

TEST(Frame, TransparentViewsGetWhatLiesBeneathRedrawnFirst) {
    FrameFixture f;
    CBitmap* face = solidBitmap(200, 120, kFace);
    f.frame().setBackground(face);
    // The frame keeps its own reference, so the local one can go at once.
    face->forget();
    CBitmap* white = solidBitmap(10, 10, kWhiteCColor);
    auto* clear = f.add(new CView(CRect(0, 0, 10, 10)));
    clear->setBackground(white);
    // No transparent colour is set on the bitmap, so the test relies on white being the default
    // one.
    clear->setTransparency(true);
    white->forget();
    // Something else painted there: a redraw of the transparent view brings
    // the background back, because all of the view's own pixels are white.
    CDrawContext context(&f.frame().surface());
    // Paints straight onto the frame's surface, past the views, so no view becomes dirty through
    // it.
    context.setFillColor(kInk);
    context.fillRect(CRect(0, 0, 10, 10));
    clear->redraw();
    EXPECT_EQ(f.frame().surface().color(5, 5), kFace);
}

TEST(Frame, MouseGoesToTheTopmostViewUnderIt) {
    FrameFixture f;
    auto* bottom =
        f.add(new CKickButton(CRect(0, 0, 20, 20), &f.listener, 1, 0, nullptr, CPoint()));
    auto* top = f.add(new CKickButton(CRect(10, 10, 30, 30), &f.listener, 2, 0, nullptr, CPoint()));
    // The point lies in both rectangles; the view added last is on top and takes the press.
    f.window().mouseDown(CPoint(15, 15));
    EXPECT_EQ(top->getValue(), 1.0f);
    EXPECT_EQ(bottom->getValue(), 0.0f);
    EXPECT_TRUE(f.window().isCaptured());
    // A view removed mid-drag gets no more events.
    f.frame().removeView(top);
    f.window().mouseMove(CPoint(16, 16));
    f.window().mouseUp(CPoint(16, 16));
    // The capture still has to end although the view that received the press is gone.
    EXPECT_FALSE(f.window().isCaptured());
    f.window().click(CPoint(100, 100));  // nothing there
    EXPECT_EQ(bottom->getValue(), 0.0f);
}

TEST(Frame, ALostCaptureEndsTheDrag) {
    FrameFixture f;
    auto* kick = f.add(new CKickButton(CRect(0, 0, 20, 20), &f.listener, 1, 0, nullptr, CPoint()));
    f.window().mouseDown(CPoint(5, 5));
    // The held button falls back to 0 without a mouse up, and its edit is closed exactly once, so
    // begin and end stay paired for the owner.
    f.frame().cancelMouse();
    EXPECT_EQ(kick->getValue(), 0.0f);
    EXPECT_EQ(f.editor->callsOf(FrameRequest::endEdit).size(), 1u);
}

TEST(Frame, PassesGesturesAndIdleToItsOwner) {
    FrameFixture f;
    f.frame().doIdleStuff();
    f.frame().beginEdit(3);
    f.frame().endEdit(3);
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(f.editor->calls.size(), 3u);
    EXPECT_EQ(f.editor->calls[0].request, guitest::FrameRequest::idle);
    EXPECT_EQ(f.editor->calls[1].request, guitest::FrameRequest::beginEdit);
    EXPECT_EQ(f.editor->calls[1].tag, 3);
    EXPECT_EQ(f.editor->calls[2].request, guitest::FrameRequest::endEdit);
    // The owner is the very pointer that was passed when the frame was built.
    EXPECT_EQ(f.frame().getEditor(), f.editor);
}

}  // namespace
