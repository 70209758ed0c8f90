// Parameter changes from the audio thread (as MIDI makes them) while the
// user-interface thread idles, draws, closes and reopens the window. Built
// with ThreadSanitizer this shows the editor's side is free of data races;
// in any build it must neither crash nor leave a control showing a value
// the effect does not hold.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "editor_fixture.h"
#include "engine/menu_values.h"

namespace {

using namespace editortest;

TEST(EditorThreads, AudioThreadChangesWhileTheWindowIdlesDrawsAndReopens) {
    auto audio = makeAudio();
    MxEditor* editor = editorOf(*audio);
    ASSERT_TRUE(editor->open(nullptr));

    std::atomic<bool> stop{false};
    std::atomic<int> changes{0};
    std::thread audioThread([&] {
        std::vector<float> left(64, 0.0f), right(64, 0.0f);
        float* channels[2] = {left.data(), right.data()};
        unsigned seed = 12345;
        while (!stop.load()) {
            for (int i = 0; i < 32; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const VstInt32 index = (VstInt32)((seed >> 8) % 8);
                audio->setParameter(index, (float)((seed >> 12) % 1000) / 1000.0f);
                changes.fetch_add(1);
            }
            audio->processReplacing(channels, channels, 64);
        }
        // A last change of every parameter, after the final opening.
        for (VstInt32 index = 0; index < 8; ++index)
            audio->setParameter(index, 0.1f * (float)(index + 1) + 0.01f);
    });

    for (int round = 0; round < 300; ++round) {
        editor->idle();
        if (editor->getFrame()) editor->getFrame()->draw();
        if (round % 25 == 24) {
            editor->close();
            editor->idle();
            ASSERT_TRUE(editor->open(nullptr));
        }
    }
    while (changes.load() < 2000) std::this_thread::yield();
    stop.store(true);
    audioThread.join();

    // Once the other thread is done, every control shows what the effect
    // holds: each index was changed last by that thread while the window
    // was open.
    EXPECT_EQ(editor->cutoffKnob->getValue(), audio->getParameter(kParamCutoff));
    EXPECT_EQ(editor->resoDisplay->getValue(), audio->getParameter(kParamReso));
    EXPECT_EQ(editor->mixKnob->getValue(), audio->getParameter(kParamMix));
    EXPECT_EQ(editor->bypassButton->getValue(), audio->getParameter(kParamBypass));
    EXPECT_EQ(editor->filterTypeMenu->getCurrent(),
              menuEntryOf(audio->getParameter(kParamFiltType)));
    editor->close();
}

}  // namespace
