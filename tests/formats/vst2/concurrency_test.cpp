// The user-interface thread changes parameters and reads what the editor
// reads while the audio thread processes. Every shared value is a relaxed
// atomic, so a ThreadSanitizer build of this test reports no race.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "driver_fixture.h"

namespace {

TEST(Concurrency, ParameterChangesWhileProcessing) {
    auto fx = makeEffect();
    fx->setParameter(kParamMix, 0.5f);
    std::atomic<bool> done{false};

    std::thread ui([&] {
        char text[kVstMaxParamStrLen];
        char name[kVstMaxProgNameLen];
        uint32_t seed = 1;
        while (!done.load()) {
            seed = seed * 1664525u + 1013904223u;
            int index = (int)(seed >> 29);  // 0..7
            float value = (float)(seed >> 8) / 16777216.0f;
            if (index == kParamBypass) value *= 0.5f;  // keep processing
            fx->setParameterAutomated(index, value);
            fx->getParameterDisplay(index, text);
            fx->getProgramNameIndexed(0, (int)(seed % 100), name);
            // Whatever the audio thread is doing, these stay inside 0..1.
            float smoothed = fx->engine().driver().smoothedCutoff.load(std::memory_order_relaxed);
            ASSERT_TRUE(smoothed >= 0.0f && smoothed <= 1.0f) << smoothed;
            ASSERT_TRUE(fx->getParameter(index) >= 0.0f && fx->getParameter(index) <= 1.0f);
        }
    });

    StereoBuffer buffer = testSignal(256);
    for (int block = 0; block < 400; ++block)
        fx->processReplacing(buffer.channels(), buffer.channels(), 256);
    done.store(true);
    ui.join();
}

}  // namespace

namespace {

// The user-interface thread selects programs while MIDI program changes
// select others on the audio thread: no program's stored values change.
TEST(Concurrency, ProgramSelectionOnTwoThreadsLeavesEveryProgramAsItWas) {
    auto fx = makeEffect();
    fx->setParameter(kParamBypass, 0.0f);
    float before[kProgramCount][kParamCount];
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i) before[p][i] = fx->program(p).value(i);

    std::atomic<bool> done{false};
    std::thread ui([&] {
        uint32_t seed = 7;
        while (!done.load()) {
            seed = seed * 1664525u + 1013904223u;
            fx->setProgram((VstInt32)((seed >> 8) % kProgramCount));
        }
    });
    StereoBuffer buffer = testSignal(64);
    uint32_t seed = 3;
    for (int block = 0; block < 3000; ++block) {
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1664525u + 1013904223u;
            fx->engine().queueMidiMessage(0xC0, (int8_t)((seed >> 8) % kProgramCount), 0, 0);
        }
        fx->processReplacing(buffer.channels(), buffer.channels(), 64);
    }
    done.store(true);
    ui.join();

    int changed = 0;
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i) changed += fx->program(p).value(i) != before[p][i];
    EXPECT_EQ(changed, 0);
}

}  // namespace

namespace {

// A host renames the current program on one thread while another reads the
// names: every name read is one of the two, or a mix of their 4-byte words,
// and always terminated within its field.
TEST(Concurrency, RenamingWhileTheNamesAreRead) {
    auto fx = makeEffect();
    fx->setProgram(4);
    char first[] = "aaaaaaaaaaaaaaaaaaaaaaaaaa";
    char second[] = "bbbbbbbbbbb";
    fx->setProgramName(first);
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int k = 0; !done.load(); ++k) fx->setProgramName(k % 2 ? first : second);
    });
    int badNames = 0;
    for (int k = 0; k < 20000; ++k) {
        char text[kVstMaxProgNameLen + 8];
        std::memset(text, 'x', sizeof text);
        bool good = fx->getProgramNameIndexed(0, 4, text);
        const size_t length = strnlen(text, sizeof text);
        good = good && length <= (size_t)kHostProgramNameMax && length >= 11;
        for (size_t i = 0; i < length; ++i) good = good && (text[i] == 'a' || text[i] == 'b');
        badNames += !good;
    }
    done.store(true);
    ui.join();
    EXPECT_EQ(badNames, 0);
}

}  // namespace
