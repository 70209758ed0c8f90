// Knob drawing (where the handle sits for a value) and the knob's mouse modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gui_test_support.h"

namespace {

using guitest::Change;
using guitest::FrameFixture;
using guitest::FrameRequest;
using guitest::solidBitmap;

constexpr CColor kBody{200, 200, 200, 255};

struct KnobFixture : FrameFixture {
    // A knob like the editor's: body from a plain light bitmap, handle from
    // the real resource, inset 6.
    KnobFixture(CRect rect, long handleID) : FrameFixture(260, 200) {
        editor->setKnobMode(kLinearMode);
        body = solidBitmap(260, 200, kBody);
        auto* handle = new CBitmap(handleID);
        knob = add(new CKnob(rect, &listener, 1, body, handle, rect.getTopLeft()));
        knob->setTransparency(true);
        knob->setInsetValue(6);
        handle->forget();
        body->forget();
    }
    // Centre of the dark handle pixels, in window coordinates (pixel centres).
    bool handleCentre(float& x, float& y) {
        frame().drawView(knob);
        const PixelSurface& s = frame().surface();
        double sx = 0, sy = 0, n = 0;
        const CRect r = knob->getViewSize();
        for (CCoord py = r.top; py < r.bottom; ++py)
            for (CCoord px = r.left; px < r.right; ++px)
                if (s.color(px, py).red < 150) {
                    sx += px + 0.5;
                    sy += py + 0.5;
                    ++n;
                }
        if (n == 0) return false;
        x = (float)(sx / n);
        y = (float)(sy / n);
        return true;
    }
    CBitmap* body;
    CKnob* knob;
};

TEST(KnobDrawing, HandleSitsOnTheInsetCircleAtTheValuesAngle) {
    const struct {
        CRect rect;
        long handle;
        float radius;  // width / 2 - inset
    } knobs[] = {{CRect(157, 14, 218, 75), 130, 24.5f}, {CRect(156, 112, 194, 150), 129, 13.0f}};
    const float pi = 3.14159265f;
    for (const auto& k : knobs) {
        // Knobs away from the window origin: shift into the test frame.
        CRect rect = k.rect;
        rect.offset(-100, -k.rect.top + 20);
        KnobFixture f(rect, k.handle);
        const float cx = (float)rect.left + (float)rect.width() / 2.0f,
                    cy = (float)rect.top + (float)rect.height() / 2.0f;
        // 0 at the lower left (225 degrees), 0.5 at the top, 1 at the lower right.
        for (float value : {0.0f, 0.5f, 1.0f, 0.25f}) {
            f.knob->setValue(value);
            const float angle = 5 * pi / 4 - 3 * pi / 2 * value;
            const float ex = cx + std::cos(angle) * k.radius, ey = cy - std::sin(angle) * k.radius;
            float vx, vy;
            f.knob->valueToPoint(value, vx, vy);
            EXPECT_NEAR(vx, ex, 1e-3) << value;
            EXPECT_NEAR(vy, ey, 1e-3) << value;
            float hx, hy;
            ASSERT_TRUE(f.handleCentre(hx, hy));
            EXPECT_NEAR(hx, ex, 0.75f) << "value " << value << " radius " << k.radius;
            EXPECT_NEAR(hy, ey, 0.75f) << "value " << value << " radius " << k.radius;
        }
    }
}

// A host may store any float: an infinity, or a value whose angle is no
// finite number, draws the handle at the end it lies beyond, NaN at the
// start, exactly where 1 and 0 draw it.
TEST(KnobDrawing, NonFiniteValuesDrawAtAnEndOfTheRange) {
    const struct {
        float value, shownAs;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {INFINITY, 1.0f},
                 {-INFINITY, 0.0f},
                 // Finite, but its angle overflows to an infinity.
                 {std::numeric_limits<float>::max(), 1.0f},
                 {-std::numeric_limits<float>::max(), 0.0f}};
    for (const auto& c : cases) {
        KnobFixture f(CRect(20, 20, 81, 81), 130);
        f.knob->setValue(c.shownAs);
        f.frame().drawView(f.knob);
        const PixelSurface& s = f.frame().surface();
        const std::vector<uint32_t> expected(s.data(), s.data() + s.width() * s.height());
        f.knob->setValue(c.value);
        f.frame().drawView(f.knob);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.data())) << c.value;
    }
}

TEST(KnobDrawing, RedrawingRemovesTheOldHandle) {
    KnobFixture f(CRect(20, 20, 81, 81), 130);
    f.knob->setValue(0.0f);
    f.frame().idle();
    f.knob->setValue(1.0f);
    f.frame().idle();
    // Lower-left area where the handle was at 0 is body colour again.
    const CRect r = f.knob->getViewSize();
    for (CCoord y = r.top + 30; y < r.bottom; ++y)
        for (CCoord x = r.left; x < r.left + 30; ++x)
            ASSERT_EQ(f.frame().surface().color(x, y), kBody);
}

struct DragFixture : KnobFixture {
    DragFixture() : KnobFixture(CRect(40, 40, 101, 101), 130) { knob->setValue(0.2f); }
    CPoint centre() const { return CPoint(70, 70); }
};

TEST(KnobDragging, LinearModeCovers200PixelsOr300WithShift) {
    const struct {
        CPoint move;
        long modifiers;
        float expected;
    } cases[] = {
        {{0, -100}, 0, 0.7f},       // up 100 of 200
        {{50, 0}, 0, 0.45f},        // right raises too
        {{30, -30}, 0, 0.5f},       // both add up
        {{0, 20}, 0, 0.1f},         // down lowers
        {{0, -150}, kShift, 0.7f},  // 150 of 300 with Shift
        {{0, -400}, 0, 1.0f},       // bounded above
        {{-10, 200}, 0, 0.0f},      // and below
    };
    for (const auto& c : cases) {
        DragFixture f;
        const CPoint from = f.centre();
        f.window().drag(from, CPoint(from.h + c.move.h, from.v + c.move.v), kLButton | c.modifiers);
        EXPECT_NEAR(f.knob->getValue(), c.expected, 1e-5) << c.move.h << "," << c.move.v;
        ASSERT_FALSE(f.listener.changes.empty());
        EXPECT_EQ(f.listener.changes.back(), (Change{1, f.knob->getValue()}));
        for (const Change& ch : f.listener.changes) EXPECT_EQ(ch.tag, 1);
    }
}

TEST(KnobDragging, PressingShiftMidDragDoesNotMakeTheValueJump) {
    DragFixture f;
    f.window().mouseDown(CPoint(70, 70), kLButton);
    f.window().mouseMove(CPoint(70, 30), kLButton);  // +0.2
    EXPECT_NEAR(f.knob->getValue(), 0.4f, 1e-5);
    f.window().mouseMove(CPoint(70, 30), kLButton | kShift);
    EXPECT_NEAR(f.knob->getValue(), 0.4f, 1e-5);
    f.window().mouseMove(CPoint(70, 0), kLButton | kShift);  // 30 of 300 more
    EXPECT_NEAR(f.knob->getValue(), 0.5f, 1e-5);
    f.window().mouseUp(CPoint(70, 0));
}

TEST(KnobDragging, ControlClickSetsTheDefaultHalfWithoutDragging) {
    DragFixture f;
    f.window().mouseDown(CPoint(70, 70), kLButton | kControl);
    f.window().mouseMove(CPoint(70, 0), kLButton | kControl);
    f.window().mouseUp(CPoint(70, 0));
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.5f);
    EXPECT_EQ(f.listener.changes, (std::vector<Change>{{1, 0.5f}}));
    ASSERT_EQ(f.listener.modifierClicks.size(), 1u);  // offered to the listener first
}

TEST(KnobDragging, AListenerThatTakesAModifierClickStopsTheKnob) {
    DragFixture f;
    f.listener.takeModifierClicks = true;
    f.window().click(CPoint(70, 70), kLButton | kControl);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.2f);
    EXPECT_TRUE(f.listener.changes.empty());
}

TEST(KnobDragging, AltFollowsTheMouseAngleAroundTheCentre) {
    const struct {
        CPoint at;
        float expected;
    } cases[] = {
        {{50, 91}, 0.0f},         // lower left, 225 degrees
        {{70, 45}, 0.5f},         // straight up
        {{91, 91}, 1.0f},         // lower right
        {{45, 70}, 1.0f / 6.0f},  // left, 180 degrees
        {{70, 99}, 0.0f},         // straight down, in the gap between the ends
    };
    for (const auto& c : cases) {
        DragFixture f;
        f.window().mouseDown(c.at, kLButton | kAlt);
        f.window().mouseUp(c.at);
        EXPECT_NEAR(f.knob->getValue(), c.expected, 0.03f) << c.at.h << "," << c.at.v;
    }
}

TEST(KnobDragging, CircularIsTheGlobalModeAndAltThenDragsLinearly) {
    DragFixture f;
    f.editor->setKnobMode(kCircularMode);
    f.window().drag(CPoint(91, 91), CPoint(70, 45));
    EXPECT_NEAR(f.knob->getValue(), 0.5f, 0.03f);
    f.knob->setValue(0.2f);
    f.window().drag(CPoint(70, 70), CPoint(70, 30), kLButton | kAlt);
    EXPECT_NEAR(f.knob->getValue(), 0.4f, 1e-5);
    f.editor->setKnobMode(kLinearMode);
}

TEST(KnobDragging, TellsTheHostWhenTheGestureStartsAndEndsAndLetsItIdle) {
    DragFixture f;
    f.window().drag(CPoint(70, 70), CPoint(70, 20), kLButton, 5);
    EXPECT_EQ(f.editor->callsOf(FrameRequest::beginEdit).size(), 1u);
    EXPECT_EQ(f.editor->callsOf(FrameRequest::endEdit).size(), 1u);
    EXPECT_EQ(f.editor->callsOf(FrameRequest::beginEdit)[0].tag, 1);
    EXPECT_EQ(f.editor->callsOf(FrameRequest::idle).size(), 5u);
    // Begin before the first change is reported, end after the last.
    EXPECT_EQ(f.editor->calls.front().request, FrameRequest::beginEdit);
    EXPECT_EQ(f.editor->calls.back().request, FrameRequest::endEdit);
}

TEST(KnobDragging, WheelStepsATenthOfTheRange) {
    DragFixture f;
    EXPECT_TRUE(f.window().wheel(CPoint(70, 70), 2.0f));
    EXPECT_NEAR(f.knob->getValue(), 0.4f, 1e-5);
    EXPECT_FALSE(f.window().wheel(CPoint(5, 5), 1.0f));  // not over the knob
}

// A distance that is no number (a host's view call can hand any float)
// turns nothing and starts no gesture; a huge finite one stops at the end.
TEST(KnobDragging, WheelOfNoFiniteDistanceChangesNothing) {
    for (float distance : {NAN, INFINITY, -INFINITY}) {
        DragFixture f;
        const size_t requests = f.editor->calls.size();
        EXPECT_FALSE(f.window().wheel(f.centre(), distance)) << distance;
        EXPECT_EQ(f.knob->getValue(), 0.2f) << distance;
        EXPECT_TRUE(f.listener.changes.empty()) << distance;
        EXPECT_EQ(f.editor->calls.size(), requests) << distance;
    }
    DragFixture f;
    EXPECT_TRUE(f.window().wheel(f.centre(), -1e30f));
    EXPECT_EQ(f.knob->getValue(), 0.0f);
}

}  // namespace
