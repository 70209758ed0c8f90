// The editor's face as it is drawn: every control over its part of the
// background picture (also written as a screenshot).
#include <gtest/gtest.h>

#include "editor/editor_layout.h"
#include "editor_fixture.h"
#include "engine/parameter_table.h"

namespace {

using editortest::OpenEditor;

using FaceLayout = OpenEditor;

TEST_F(FaceLayout, DrawsEveryControlOverTheFaceAndKeepsAScreenshot) {
    audio->setParameter(kParamDistRout, 1.0f);
    audio->setParameter(kParamBypass, 0.0f);
    frame().draw();
    const PixelSurface& s = frame().surface();
    CBitmap* face = new CBitmap(kFaceBitmap);
    // The knob bodies are the face itself; only the handle differs.
    int differing = 0;
    for (CCoord y = 14; y < 75; ++y)
        for (CCoord x = 157; x < 218; ++x)
            differing += s.pixel(x, y) != face->surface().pixel(x, y);
    EXPECT_GT(differing, 20);
    EXPECT_LT(differing, 9 * 9 + 1);
    // The lit routing button shows its frame; the unlit bypass shows the face.
    for (CCoord y = 117; y < 131; ++y)
        for (CCoord x = 354; x < 369; ++x) ASSERT_EQ(s.pixel(x, y), face->surface().pixel(x, y));
    EXPECT_NE(s.pixel(225, 124), face->surface().pixel(225, 124));
    face->forget();
    EXPECT_TRUE(window().writeScreenshot("vornak_gui_face.png"));
}

}  // namespace
