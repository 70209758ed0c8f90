// Drawing cost of the editor's face: the whole window with one control of
// each kind, one knob after a value change, and a menu field's text.
#include <benchmark/benchmark.h>

#include "gui/vstgui.h"

namespace {

struct Face {
    Face() : frame(CRect(0, 0, 778, 167), nullptr, nullptr), background(new CBitmap(128)) {
        frame.setBackground(background);
        CBitmap* handle = new CBitmap(130);
        // The offset equals the knob's top-left corner, so its backdrop comes from the part of the
        // window picture it covers.
        knob = new CKnob(CRect(157, 14, 218, 75), nullptr, 1, background, handle, CPoint(157, 14));
        knob->setTransparency(true);
        knob->setInsetValue(6);
        frame.addView(knob);
        // Gives up the creator's reference; the knob goes on using the bitmap through its own.
        handle->forget();
        menu = new COptionMenu(CRect(78, 39, 144, 53), nullptr, 110, nullptr, nullptr,
                               kCheckStyle | kShadowText);
        menu->addEntry("LP 30dB");
        menu->setCurrent(0);
        frame.addView(menu);
    }
    // This body runs before the frame member is destroyed, so the views must hold their own
    // references to the background until then.
    ~Face() { background->forget(); }
    CFrame frame;
    CBitmap* background;
    CKnob* knob;
    COptionMenu* menu;
};

void BM_DrawWholeFace(benchmark::State& state) {
    Face face;
    for (auto _ : state) {
        face.frame.draw();
        benchmark::DoNotOptimize(face.frame.surface().data());
    }
}
BENCHMARK(BM_DrawWholeFace);

void BM_RedrawTurnedKnob(benchmark::State& state) {
    Face face;
    float v = 0;
    for (auto _ : state) {
        // Climbs by 0.01 and restarts at 0 after passing 1, so consecutive passes never set the
        // same value.
        v = v > 1 ? 0 : v + 0.01f;
        face.knob->setValue(v);
        face.frame.idle();
    }
}
BENCHMARK(BM_RedrawTurnedKnob);

void BM_RedrawMenuField(benchmark::State& state) {
    Face face;
    for (auto _ : state) {
        // The menu's value stays the same, so it is marked dirty by hand to give idle() something
        // to redraw.
        face.menu->setDirty();
        face.frame.idle();
    }
}
BENCHMARK(BM_RedrawMenuField);

}  // namespace
