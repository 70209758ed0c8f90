// The editor at content scales 1, 1.5 and 2: which factors it takes, the
// window's size, the picture a fresh editor draws against committed
// references, mouse input at window pixels, and a rescale of an open window.
//
// The reference pictures (tests/editor/reference) are what a fresh editor
// draws; after a deliberate change of the artwork or the toolkit, the
// failing case writes the new picture into the working directory, to be
// recompressed without loss and committed:
//   convert vornak_editor_face_2x.png -strip -define png:compression-level=9
//       PNG24:tests/editor/reference/editor_face_2x.png
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor_fixture.h"
#include "engine/menu_values.h"
#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/png_reader.h"

namespace {

using namespace editortest;

struct ScaleCase {
    double factor;
    const char* name;
    int width, height;
};

const ScaleCase kScales[] = {
    {1.0, "1x", 778, 167},
    {1.5, "1.5x", 1167, 251},  // 250.5 rounded up, as every half pixel edge
    {2.0, "2x", 1556, 334},
};

ContentScale scaleOf(double factor) {
    return ContentScale::fromFactor(factor).value_or(ContentScale());
}

// The window pixel where face point p lies (the first pixel of its unit).
CPoint pixelOf(double factor, CPoint p) {
    const ContentScale s = scaleOf(factor);
    return {s.toPixels(p.h), s.toPixels(p.v)};
}

TEST(EditorScale, RefusesFactorsItHasNoArtworkFor) {
    auto audio = makeAudio();
    MxEditor* editor = editorOf(*audio);
    ASSERT_TRUE(editor->setScaleFactor(1.5));
    const double refused[] = {0.0,
                              -1.0,
                              1.25,
                              1.4999,
                              3.0,
                              -1.5,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (bool open : {false, true}) {
        if (open) {
            ASSERT_TRUE(editor->open(nullptr));
        }
        for (double factor : refused) {
            EXPECT_FALSE(editor->setScaleFactor(factor)) << factor;
            EXPECT_EQ(editor->scaleFactor(), 1.5) << factor;
            EXPECT_EQ(editor->width(), 1167) << factor;
            EXPECT_EQ(editor->height(), 251) << factor;
            EXPECT_EQ(editor->isOpen(), open);
        }
    }
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->surface().width(), 1167);
    editor->close();
}

TEST(EditorScale, OpensAtTheScaledSizeWithTheFaceLaidOutInFaceUnits) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.name);
        auto audio = makeAudio();
        MxEditor* editor = editorOf(*audio);
        EXPECT_EQ(editor->scaleFactor(), 1.0);  // until asked
        ASSERT_TRUE(editor->setScaleFactor(c.factor));
        EXPECT_EQ(editor->scaleFactor(), c.factor);
        EXPECT_EQ(editor->width(), c.width);
        EXPECT_EQ(editor->height(), c.height);
        ASSERT_TRUE(editor->open(nullptr));
        EXPECT_EQ(editor->getFrame()->surface().width(), c.width);
        EXPECT_EQ(editor->getFrame()->surface().height(), c.height);
        EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0, 0, 778, 167));
        EXPECT_EQ(editor->cutoffKnob->getViewSize(), layout::cutoffKnob);
        EXPECT_EQ(editor->filterTypeRocker->getViewSize(), CRect(50, 30, 71, 62));
        EXPECT_EQ(editor->bypassButton->getViewSize(), CRect(354, 117, 369, 131));
        editor->close();
        EXPECT_EQ(editor->background->getNbReference(), 1);
    }
}

TEST(EditorScale, AFreshEditorDrawsItsReferencePicture) {
    for (const ScaleCase& c : kScales) {
        if (c.factor == 1.0) continue;  // the 1x face is checked by the window tests
        SCOPED_TRACE(c.name);
        auto audio = makeAudio();
        MxEditor* editor = editorOf(*audio);
        ASSERT_TRUE(editor->setScaleFactor(c.factor));
        ASSERT_TRUE(editor->open(nullptr));
        editor->idle();
        editor->getFrame()->draw();
        const PixelSurface& drawn = editor->getFrame()->surface();
        PixelSurface reference;
        const std::string file =
            std::string(VORNAK_EDITOR_REFERENCE_DIR) + "/editor_face_" + c.name + ".png";
        const bool read = readPng(file, reference);
        const bool same = read && reference.width() == drawn.width() &&
                          reference.height() == drawn.height() &&
                          countDifferences(drawn, reference) == 0;
        if (!same) writePng(drawn, std::string("vornak_editor_face_") + c.name + ".png");
        ASSERT_TRUE(read) << file;
        ASSERT_EQ(reference.width(), drawn.width());
        ASSERT_EQ(reference.height(), drawn.height());
        EXPECT_EQ(countDifferences(drawn, reference), 0);
        editor->close();
    }
}

// What one scale's editor does with the same gestures, in face units, given
// at that scale's window pixels.
struct GestureOutcome {
    float cutoffChange, resoChange, bypass;
    int program;
    CRect menuField;
};

GestureOutcome gesturesAt(double factor) {
    auto audio = makeAudio();
    MxEditor* editor = editorOf(*audio);
    EXPECT_TRUE(editor->setScaleFactor(factor));
    EXPECT_TRUE(editor->open(nullptr));
    HeadlessWindow& window = *headlessWindowOf(editor->getFrame());
    GestureOutcome out{};
    // A drag 60 face units up the Cutoff knob (+0.3 in linear mode), and one
    // 25 up and 15 right on the Reso knob, in steps of whole pixels.
    const float cutoff = audio->getParameter(kParamCutoff);
    const CPoint c = centreOf(layout::cutoffKnob);
    window.drag(pixelOf(factor, c), pixelOf(factor, CPoint(c.h, c.v - 60)), kLButton, 12);
    out.cutoffChange = audio->getParameter(kParamCutoff) - cutoff;
    const float reso = audio->getParameter(kParamReso);
    const CPoint r = centreOf(layout::resoKnob);
    window.drag(pixelOf(factor, r), pixelOf(factor, CPoint(r.h + 15, r.v - 25)), kLButton, 7);
    out.resoChange = audio->getParameter(kParamReso) - reso;
    // A click on the bypass button and on the program's up arrow, a small
    // control (10 x 6 face units) near the edge of its neighbour.
    window.click(pixelOf(factor, CPoint(layout::bypassButton.h + 7, layout::bypassButton.v + 7)));
    out.bypass = audio->getParameter(kParamBypass);
    window.click(pixelOf(
        factor, CPoint(layout::programUpButton.left + 5, layout::programUpButton.bottom - 1)));
    out.program = audio->getProgram();
    // The filter type menu opens below its field's pixels.
    window.click(pixelOf(factor, centreOf(layout::filterTypeMenu)));
    if (window.lastMenu()) out.menuField = window.lastMenu()->field;
    editor->close();
    return out;
}

TEST(EditorScale, MouseInputAtWindowPixelsMovesTheSameControlsByTheSameAmount) {
    const GestureOutcome atOne = gesturesAt(1.0);
    EXPECT_NEAR(atOne.cutoffChange, 0.3f, 1e-5f);
    EXPECT_NE(atOne.resoChange, 0.0f);
    EXPECT_EQ(atOne.bypass, 1.0f);
    EXPECT_EQ(atOne.program, 1);
    EXPECT_EQ(atOne.menuField, layout::filterTypeMenu);
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.name);
        const GestureOutcome scaled = gesturesAt(c.factor);
        EXPECT_EQ(scaled.cutoffChange, atOne.cutoffChange);
        EXPECT_EQ(scaled.resoChange, atOne.resoChange);
        EXPECT_EQ(scaled.bypass, atOne.bypass);
        EXPECT_EQ(scaled.program, atOne.program);
        EXPECT_EQ(scaled.menuField, scaleOf(c.factor).toPixels(layout::filterTypeMenu));
    }
}

TEST(EditorScale, RescalingAnOpenWindowKeepsItsValuesAndTakesTheNewSize) {
    auto audio = makeAudio();
    MxEditor* editor = editorOf(*audio);
    ASSERT_TRUE(editor->open(nullptr));
    audio->setProgram(3);
    audio->setParameter(kParamCutoff, 0.25f);
    audio->setParameter(kParamFiltType, menuValueOf(5));
    audio->setParameter(kParamBypass, 1.0f);
    audio->setParameter(kParamDistRout, 1.0f);
    editor->idle();
    editor->getFrame()->draw();
    const PixelSurface before = editor->getFrame()->surface();
    const std::string filterType = shownText(editor->filterTypeMenu);
    const std::string cutoffText = shownText(editor->cutoffDisplay);

    for (const ScaleCase& c : {kScales[2], kScales[1], kScales[0]}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor->setScaleFactor(c.factor));
        ASSERT_TRUE(editor->isOpen());
        EXPECT_EQ(editor->width(), c.width);
        EXPECT_EQ(editor->getFrame()->surface().width(), c.width);
        EXPECT_EQ(editor->getFrame()->surface().height(), c.height);
        // Shown at once, before any idle call.
        EXPECT_EQ(editor->cutoffKnob->getValue(), audio->getParameter(kParamCutoff));
        EXPECT_EQ(shownText(editor->cutoffDisplay), cutoffText);
        EXPECT_EQ(shownText(editor->filterTypeMenu), filterType);
        EXPECT_EQ(editor->bypassButton->getValue(), 1.0f);
        EXPECT_EQ(editor->routingButton->getValue(), 1.0f);
        EXPECT_EQ(editor->programMenu->getCurrent(), 3);
    }
    // Back at 1 the window is the one it was before.
    editor->getFrame()->draw();
    EXPECT_EQ(countDifferences(editor->getFrame()->surface(), before), 0);
    EXPECT_EQ(editor->setScaleFactor(1.0), true);  // the same scale: nothing to do
    editor->close();
    EXPECT_EQ(editor->background->getNbReference(), 1);
}

}  // namespace
