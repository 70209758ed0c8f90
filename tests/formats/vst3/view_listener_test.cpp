// The editor view hears of the engine's changes from the audio thread too
// (automation, MIDI), while the user-interface thread removes and deletes
// views: once the view's listener is replaced, no thread is still inside
// the old one, so the view may go.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/parameter_table.h"
#include "tests/formats/vst3/face_instance.h"

using namespace vst3;

namespace {

// A view's listener that counts the calls made into it after it was
// given up (as good as deleted).
class WatchedListener final : public EngineListener {
public:
    void parameterStored(int, float) override { visit(); }
    void programChangedByMidi() override { visit(); }

    std::atomic<bool> givenUp{false};
    std::atomic<int>* lateCalls = nullptr;

private:
    void visit() {
        // A while inside, as a view's update takes: a call that was still
        // here when the listener was given up is seen.
        for (int i = 0; i < 200; ++i)
            if (givenUp.load(std::memory_order_relaxed)) {
                lateCalls->fetch_add(1, std::memory_order_relaxed);
                return;
            }
    }
};

TEST(Vst3ViewListener, NoCallReachesAListenerOnceItIsReplaced) {
    FaceInstance face;
    std::atomic<bool> done{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> blocks{0};

    // The audio thread: short blocks, each with an automation point that
    // the view hears of.
    std::thread audio([&] {
        HostParameterChanges changes;
        std::vector<float> left(16, 0.0f), right(16, 0.0f);
        for (int b = 0; !done.load(std::memory_order_relaxed); ++b) {
            changes.clear();
            changes.add(kParamCutoff, 0, (b % 100) / 100.0);
            face.processStereo(left, right, &changes);
            face.reported.clear();
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    // The user-interface thread: views opened and removed, one after another.
    constexpr int kRounds = 2000;
    std::vector<std::unique_ptr<WatchedListener>> listeners;
    listeners.reserve(kRounds);
    while (blocks.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
        listeners.push_back(std::make_unique<WatchedListener>());
        WatchedListener& listener = *listeners.back();
        listener.lateCalls = &lateCalls;
        face.effect().setViewListener(&listener);
        for (int i = 0; i < 50; ++i) std::this_thread::yield();
        face.effect().setViewListener(nullptr);
        listener.givenUp.store(true, std::memory_order_relaxed);
    }
    done.store(true, std::memory_order_relaxed);
    audio.join();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_GT(blocks.load(), 0);
}

}  // namespace
