// The mouse behaviour and drawing of the rocker, kick and on/off buttons, the
// option menu and the value display, and which edit gestures reach the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gui_test_support.h"

namespace {

using guitest::Change;
using guitest::FrameFixture;
using guitest::FrameRequest;
using guitest::solidBitmap;

// Drives the controls through a headless window: a test builds a fixture, adds a control, sends
// presses, moves and clicks, then compares the listener's recorded changes, the control's value
// and pixels of the frame's surface. ControlFixture lays a uniform face under the controls, and
// MenuFixture adds a filled menu to that. Colours tell the states apart: kFace means that the
// background shows through, red and blue mark particular picture frames. Mouse input shows on the
// surface at once, while the tests call idle() after setting a value by code.
constexpr CColor kFace{90, 90, 90, 255};
constexpr CColor kFrame0{255, 0, 0, 255}, kFrame2{0, 0, 255, 255};

// Three 10 x 20 frames: red, white (transparent), blue.
CBitmap* rockerFrames() {
    // The middle frame is what the white filling leaves between the two painted blocks, rows 20 to
    // 39. The caller owns the bitmap and forgets it once the rocker has been built with it.
    CBitmap* b = solidBitmap(10, 60, kWhiteCColor);
    for (CCoord y = 0; y < 20; ++y)
        for (CCoord x = 0; x < 10; ++x) {
            b->surface().setPixel(x, y, packPixel(kFrame0));
            b->surface().setPixel(x, y + 40, packPixel(kFrame2));
        }
    return b;
}

struct ControlFixture : FrameFixture {
    ControlFixture() {
        CBitmap* face = solidBitmap(200, 120, kFace);
        frame().setBackground(face);
        face->forget();
    }
    // Reads the surface as it is; nothing is drawn first, so a change made by code has to be drawn
    // before its pixel is read.
    CColor at(CCoord x, CCoord y) { return frame().surface().color(x, y); }
};

TEST(RockerSwitch, ReportsMinusOnePlusOneWhileHeldAndZeroOnRelease) {
    const struct {
        std::vector<CPoint> path;  // press at the first point, move along, release at the last
        std::vector<float> reported;
    } cases[] = {
        {{{15, 12}}, {-1, 0}},                             // upper half
        {{{15, 28}}, {1, 0}},                              // lower half
        {{{15, 12}, {15, 28}}, {-1, 1, 0}},                // slide from upper to lower
        {{{15, 12}, {60, 12}, {15, 14}}, {-1, 0, -1, 0}},  // out and back in
        {{{15, 28}, {15, 29}}, {1, 0}},                    // moving within a half changes nothing
    };
    for (const auto& c : cases) {
        ControlFixture f;
        CBitmap* frames = rockerFrames();
        // The rocker spans rows 10 to 29, so row 20 divides the halves. In the fourth path the
        // pointer leaves at x = 60, which reports 0, and coming back at row 14 reports -1 again
        // before the release adds the last 0.
        auto* rocker = f.add(new CRockerSwitch(CRect(10, 10, 20, 30), &f.listener, 112, 20, frames,
                                               CPoint(0, 0), kVertical));
        frames->forget();
        f.window().mouseDown(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) f.window().mouseMove(c.path[i]);
        f.window().mouseUp(c.path.back());
        std::vector<float> seen;
        for (const Change& ch : f.listener.changes) {
            EXPECT_EQ(ch.tag, 112);
            seen.push_back(ch.value);
        }
        EXPECT_EQ(seen, c.reported);
        EXPECT_EQ(rocker->getValue(), 0.0f);
    }
}

TEST(RockerSwitch, ShowsTheFrameOfItsValueOverTheBackground) {
    ControlFixture f;
    CBitmap* frames = rockerFrames();
    auto* rocker = f.add(new CRockerSwitch(CRect(10, 10, 20, 30), &f.listener, 112, 20, frames,
                                           CPoint(0, 0), kVertical));
    // Values -1, 0 and 1 pick frames 0, 1 and 2. Without transparency the white middle frame would
    // hide the face at rest.
    rocker->setTransparency(true);
    frames->forget();
    f.frame().draw();
    EXPECT_EQ(f.at(15, 15), kFace);  // at rest: the white frame shows the face
    f.window().mouseDown(CPoint(15, 12));
    EXPECT_EQ(f.at(15, 15), kFrame0);
    f.window().mouseMove(CPoint(15, 25));
    EXPECT_EQ(f.at(15, 15), kFrame2);
    f.window().mouseUp(CPoint(15, 25));
    EXPECT_EQ(f.at(15, 15), kFace);  // the face is redrawn beneath the transparent frame
}

TEST(RockerSwitch, HorizontalSplitsLeftAndRight) {
    ControlFixture f;
    // Without a direction argument the split is left and right: the middle of columns 10 to 29 is
    // x = 20, so 12 gives -1 and 28 gives 1. The null bitmap does not keep the changes from being
    // reported.
    f.add(new CRockerSwitch(CRect(10, 10, 30, 20), &f.listener, 3, 10, nullptr, CPoint(0, 0)));
    f.window().click(CPoint(12, 15));
    f.window().click(CPoint(28, 15));
    EXPECT_EQ(f.listener.changes, (std::vector<Change>{{3, -1}, {3, 0}, {3, 1}, {3, 0}}));
}

TEST(KickButton, IsOneWhileHeldInsideAndReportsEveryChange) {
    const struct {
        std::vector<CPoint> path;
        std::vector<float> reported;
    } cases[] = {
        {{{15, 15}}, {1, 0}},
        {{{15, 15}, {50, 50}, {16, 16}}, {1, 0, 1, 0}},
        {{{15, 15}, {50, 50}}, {1, 0}},  // released outside: no second 0
    };
    // Leaving the button already reports 0, so a release outside has no change left to report:
    // listener calls follow changes of value, not mouse events.
    for (const auto& c : cases) {
        ControlFixture f;
        auto* kick = f.add(new CKickButton(CRect(10, 10, 30, 20), &f.listener, 114, 0,
                                           f.frame().getBackground(), CPoint(10, 10)));
        f.window().mouseDown(c.path.front());
        EXPECT_EQ(kick->getValue(), 1.0f);
        for (size_t i = 1; i < c.path.size(); ++i) f.window().mouseMove(c.path[i]);
        f.window().mouseUp(c.path.back());
        std::vector<float> seen;
        for (const Change& ch : f.listener.changes) seen.push_back(ch.value);
        EXPECT_EQ(seen, c.reported);
        EXPECT_EQ(kick->getValue(), 0.0f);
    }
}

TEST(KickButton, WithFrameHeightZeroAlwaysDrawsTheBackgroundUnderIt) {
    ControlFixture f;
    CBitmap* picture = solidBitmap(200, 120, kFace);
    picture->surface().setPixel(12, 12, packPixel(kFrame0));
    auto* kick =
        f.add(new CKickButton(CRect(10, 10, 30, 20), &f.listener, 114, 0, picture, CPoint(10, 10)));
    picture->forget();
    f.frame().draw();
    EXPECT_EQ(f.at(12, 12), kFrame0);
    f.window().mouseDown(CPoint(15, 15));
    // Draws again while the button is held. With a frame height of 0 the pressed state does not
    // shift the part taken from the picture, so the red pixel stays in place and its right
    // neighbour stays plain.
    f.frame().drawView(kick);
    EXPECT_EQ(f.at(12, 12), kFrame0);
    EXPECT_EQ(f.at(13, 12), kFace);
    f.window().mouseUp(CPoint(15, 15));
}

TEST(OnOffButton, EachClickTogglesAndIsReported) {
    ControlFixture f;
    CBitmap* frames = solidBitmap(10, 20, kWhiteCColor);
    // Two frames of 10 rows: the upper one, left white, is the off state, the lower one the on
    // state.
    for (CCoord y = 10; y < 20; ++y)
        for (CCoord x = 0; x < 10; ++x) frames->surface().setPixel(x, y, packPixel(kFrame0));
    auto* button = f.add(new COnOffButton(CRect(40, 40, 50, 50), &f.listener, 7, frames, 0));
    button->setTransparency(true);
    frames->forget();
    f.frame().draw();
    EXPECT_EQ(f.at(45, 45), kFace);
    f.window().click(CPoint(45, 45));
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(f.at(45, 45), kFrame0);
    f.window().click(CPoint(45, 45));
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(f.at(45, 45), kFace);
    EXPECT_EQ(f.listener.changes, (std::vector<Change>{{7, 1}, {7, 0}}));
    // A value set from elsewhere that is not 0 shows lit, and a click turns it off.
    button->setValue(0.3f);
    // A value set by code reaches the surface at the next idle(), so the pixel cannot be read
    // before it.
    f.frame().idle();
    EXPECT_EQ(f.at(45, 45), kFrame0);
    f.window().click(CPoint(45, 45));
    EXPECT_EQ(button->getValue(), 0.0f);
}

struct MenuFixture : ControlFixture {
    MenuFixture() {
        menu = add(new COptionMenu(CRect(20, 20, 86, 34), &listener, 110, nullptr, nullptr,
                                   kCheckStyle | kShadowText));
        menu->setBackColor(CColor{75, 75, 75, 255});
        menu->setFrameColor(CColor{75, 75, 75, 255});
        menu->setNbItemsPerColumn(15);
        for (int i = 0; i < 47; ++i) menu->addEntry(("type " + std::to_string(i)).c_str());
        // Has to follow the entries, since a current entry outside the list is refused.
        menu->setCurrent(1);
    }
    COptionMenu* menu;
};

TEST(OptionMenu, KeepsEntriesAndRefusesACurrentEntryOutsideThem) {
    MenuFixture f;
    EXPECT_EQ(f.menu->getNbEntries(), 47);
    char text[256];
    EXPECT_EQ(f.menu->getCurrent(text), 1);
    EXPECT_STREQ(text, "type 1");
    EXPECT_TRUE(f.menu->setEntry(1, "renamed"));
    EXPECT_TRUE(f.menu->getEntry(1, text));
    EXPECT_STREQ(text, "renamed");
    EXPECT_FALSE(f.menu->setEntry(47, "x"));
    EXPECT_FALSE(f.menu->getEntry(-1, text));
    // Valid indexes are 0 to 46, so 47 is the first one past the end. A refused call leaves both
    // index and value as they were.
    for (long bad : {-1L, 47L, 1000L}) {
        EXPECT_FALSE(f.menu->setCurrent(bad));
        EXPECT_EQ(f.menu->getCurrent(), 1);
        EXPECT_EQ(f.menu->getValue(), 1.0f);
    }
    EXPECT_TRUE(f.menu->setCurrent(46));
    EXPECT_EQ(f.menu->getValue(), 46.0f);
    f.menu->setValue(5.9f);  // truncated to an index
    EXPECT_EQ(f.menu->getCurrent(), 5);
    // The value is judged before it is cut to an index: -0.5 would otherwise truncate to 0 and be
    // accepted. NaN and infinity have no index at all and are refused as well.
    for (float bad : {-0.5f, 47.0f, NAN, INFINITY}) {
        f.menu->setValue(bad);
        EXPECT_EQ(f.menu->getCurrent(), 5) << bad;
    }
    // Long texts are cut, not overflowing a caller's 256-byte buffer.
    const std::string huge(1000, 'x');
    EXPECT_TRUE(f.menu->addEntry(huge.c_str()));
    EXPECT_TRUE(f.menu->getEntry(47, text));
    EXPECT_EQ(std::strlen(text), COptionMenu::kMaxEntryLength);
}

TEST(OptionMenu, OpensAChecklistInColumnsAndReportsTheChoice) {
    MenuFixture f;
    // The chooser plays the user and has to be in place before the click, because the menu opens
    // and takes its answer during that click.
    f.window().setMenuChooser([](const PopupMenuRequest&) { return 5; });
    f.window().click(CPoint(30, 25));
    ASSERT_TRUE(f.window().lastMenu().has_value());
    const PopupMenuRequest& shown = *f.window().lastMenu();
    EXPECT_EQ(shown.field, CRect(20, 20, 86, 34));
    ASSERT_EQ(shown.entries.size(), 47u);
    for (size_t i = 0; i < 47; ++i) {
        // Only the current entry, 1, carries the check mark. With 15 entries per column the breaks
        // fall at 15, 30 and 45; entry 0 is not flagged, though it begins the first column.
        EXPECT_EQ(shown.entries[i].checked, i == 1) << i;
        EXPECT_EQ(shown.entries[i].startsColumn, i == 15 || i == 30 || i == 45) << i;
    }
    EXPECT_EQ(f.menu->getCurrent(), 5);
    EXPECT_EQ(f.listener.changes, (std::vector<Change>{{110, 5}}));
}

TEST(OptionMenu, ADismissedOrImpossibleChoiceChangesNothing) {
    for (int choice : {-1, 47, 100000}) {
        MenuFixture f;
        f.window().setMenuChooser([choice](const PopupMenuRequest&) { return choice; });
        f.window().click(CPoint(30, 25));
        // Shows that the menu did open, so the unchanged value comes from the refused choice and
        // not from a click that missed the field.
        EXPECT_TRUE(f.window().lastMenu().has_value());
        EXPECT_EQ(f.menu->getCurrent(), 1);
        EXPECT_TRUE(f.listener.changes.empty());
    }
}

TEST(OptionMenu, DrawsTheCurrentEntry) {
    MenuFixture f;
    auto snapshot = [&] {
        // Draws what is pending before the pixels are read; without it the snapshot could still
        // show the entry from before setCurrent().
        f.frame().idle();
        std::vector<uint32_t> pixels;
        for (CCoord y = 20; y < 34; ++y)
            for (CCoord x = 20; x < 86; ++x) pixels.push_back(f.frame().surface().pixel(x, y));
        return pixels;
    };
    const auto first = snapshot();
    f.menu->setCurrent(2);
    const auto second = snapshot();
    EXPECT_NE(first, second);
    f.menu->setCurrent(1);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(f.frame().surface().color(20, 20), (CColor{75, 75, 75, 255}));
}

TEST(ParamDisplay, ShowsItsValueThroughTheConversionAndTakesNoMouse) {
    ControlFixture f;
    auto* display =
        f.add(new CParamDisplay(CRect(20, 60, 85, 74), nullptr, kHorizontal | kShadowText));
    char text[CParamDisplay::kTextSize];
    display->setValue(0.5984f);
    display->valueToText(display->getValue(), text);
    EXPECT_STREQ(text, "0.60");  // without a conversion: two decimals
    // The cast truncates. 0.42f lies slightly below 0.42, but its product with 100 rounds to 42 in
    // single precision, so the text used below is "42 Hz" and not "41 Hz".
    display->setStringConvert(
        [](float v, char* t) { std::snprintf(t, 256, "%d Hz", (int)(v * 100)); });
    display->valueToText(0.42f, text);
    EXPECT_STREQ(text, "42 Hz");
    EXPECT_FALSE(display->getMouseEnabled());
    f.window().click(CPoint(30, 65));
    EXPECT_TRUE(f.listener.changes.empty());
}

// Every control's gesture reaches the frame's owner as begin/end edit of the
// control's tag; which tags go on to a host is the owner's business.
TEST(EditGestures, ReachTheFrameOwnerWithTheControlsTag) {
    const struct {
        long tag;
        bool sent;
    } cases[] = {{0, true},   {1, true},   {7, true},   {11, true}, {12, true},
                 {110, true}, {114, true}, {121, true}, {-1, true}};
    for (const auto& c : cases) {
        ControlFixture f;
        f.add(new CKickButton(CRect(10, 10, 30, 20), &f.listener, c.tag, 0, nullptr, CPoint()));
        f.add(new COnOffButton(CRect(40, 10, 50, 20), &f.listener, c.tag, nullptr));
        f.add(new CRockerSwitch(CRect(60, 10, 70, 30), &f.listener, c.tag, 20, nullptr, CPoint(),
                                kVertical));
        auto* menu = f.add(new COptionMenu(CRect(80, 10, 140, 24), &f.listener, c.tag));
        menu->addEntry("a");
        menu->addEntry("b");
        f.window().setMenuChooser([](const PopupMenuRequest&) { return 1; });
        for (CPoint p : {CPoint(15, 15), CPoint(45, 15), CPoint(65, 12), CPoint(90, 15)})
            f.window().click(p);
        const auto begins = f.editor->callsOf(FrameRequest::beginEdit);
        const auto ends = f.editor->callsOf(FrameRequest::endEdit);
        // One begin per control, however many values it reports: the rocker sends both -1 and 0
        // for a single click.
        EXPECT_EQ(begins.size(), c.sent ? 4u : 0u) << c.tag;
        EXPECT_EQ(ends.size(), begins.size()) << c.tag;
        for (const auto& call : begins) EXPECT_EQ(call.tag, c.tag);
        // The kick button reports 1 and 0, the on/off button 1, the rocker -1 and 0, the menu its
        // choice: six in all.
        EXPECT_EQ(f.listener.changes.size(), 2u + 1u + 2u + 1u)
            << c.tag;  // kick, on/off, rocker, menu
    }
}

}  // namespace
