// An effect's parameter changes may arrive on another thread while the
// user-interface thread draws: values and dirty marks are atomics, so both
// can run at once, and the last value set is the one finally drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui_test_support.h"

namespace {

using guitest::FrameFixture;
using guitest::solidBitmap;

TEST(Concurrency, ValuesSetOnAnotherThreadWhileTheFrameDraws) {
    FrameFixture f(200, 120);
    CBitmap* body = solidBitmap(200, 120, CColor{200, 200, 200, 255});
    CBitmap* handle = new CBitmap(129);
    auto* knob =
        f.add(new CKnob(CRect(10, 10, 48, 48), &f.listener, 2, body, handle, CPoint(10, 10)));
    knob->setInsetValue(6);
    auto* display = f.add(new CParamDisplay(CRect(60, 10, 125, 24), nullptr, kShadowText));
    auto* menu = f.add(new COptionMenu(CRect(60, 40, 126, 54), &f.listener, 110));
    for (int i = 0; i < 47; ++i) menu->addEntry(("entry " + std::to_string(i)).c_str());
    auto* button = f.add(new COnOffButton(CRect(140, 10, 155, 24), &f.listener, 7, nullptr));
    handle->forget();
    body->forget();

    std::atomic<bool> started{false}, done{false};
    std::thread audio([&] {
        while (!started.load(std::memory_order_acquire)) std::this_thread::yield();
        for (int i = 0; i <= 200000; ++i) {
            const float v = (float)(i % 101) / 100.0f;
            knob->setValue(v);
            display->setValue(v);
            menu->setCurrent(i % 47);
            button->setValue((float)(i & 1));
        }
        // The final state: known values.
        knob->setValue(1.0f);
        display->setValue(0.25f);
        menu->setCurrent(46);
        button->setValue(0.0f);
        done.store(true, std::memory_order_release);
    });
    int idles = 0;
    while (!done.load(std::memory_order_acquire)) {
        f.frame().idle();
        ++idles;
        started.store(true, std::memory_order_release);
    }
    audio.join();
    f.frame().idle();
    EXPECT_GT(idles, 0);

    // What is on screen now is exactly a fresh drawing of the final values.
    std::vector<uint32_t> shown(f.frame().surface().data(), f.frame().surface().data() + 200 * 120);
    f.frame().draw();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), f.frame().surface().data()));
    EXPECT_EQ(menu->getCurrent(), 46);
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
}

}  // namespace
