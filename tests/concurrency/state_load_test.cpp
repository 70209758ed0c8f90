// A state (or a bank file) loaded on the user-interface thread while the audio thread
// automates Cutoff (both legal at once): the bank afterwards is the state
// loaded, byte for byte, apart from what an automation step made after the
// load did to the program then current. Two states with different current
// programs are loaded in turn, so an automated value left behind in the
// program that was current before a load shows in the next save. Run
// under ThreadSanitizer (the tsan stage of scripts/test) this also proves
// the fence shares nothing without an atomic.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/preset_codec.h"

namespace {

constexpr int kLoads = 200;
constexpr float kFirstAutomated = 0.25f;  // the automation's values lie in 0.25..0.2501

// Offset of program p's value i in a state.
size_t valueAt(int program, int index) {
    return 20 + (size_t)program * (kProgramNameSize + 4 * kParamCount) + kProgramNameSize +
           4 * (size_t)index;
}

float valueIn(const std::vector<uint8_t>& state, size_t at) {
    uint32_t bits = (uint32_t)state[at] | (uint32_t)state[at + 1] << 8 |
                    (uint32_t)state[at + 2] << 16 | (uint32_t)state[at + 3] << 24;
    return std::bit_cast<float>(bits);
}

std::vector<uint8_t> save(const Engine& engine) {
    std::vector<uint8_t> state(kEngineStateSize);
    EXPECT_EQ(encodeEngineState(engine, state), kEngineStateSize);
    return state;
}

// A bank in which every value is its own (none in the automation's range)
// and the given program current.
std::vector<uint8_t> makeState(int variant, int current) {
    Engine engine;
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i)
            engine.program(p).setValue(
                i, 0.5f + (float)(variant * 5000 + p * kParamCount + i) / 100000.0f);
    engine.selectProgram(current);
    return save(engine);
}

// The automation thread's side of a pause: the loader asks, the automation
// finishes its step and answers, and waits until it may go on.
struct Pause {
    std::atomic<bool> asked{false};
    std::atomic<bool> held{false};
    std::atomic<bool> finished{false};
};

// Where two states differ first, as the program and parameter it lies in
// (-1, -1: nowhere; -1 and an offset elsewhere).
std::pair<int, int> firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i)
            if (std::memcmp(a.data() + valueAt(p, i), b.data() + valueAt(p, i), 4) != 0)
                return {p, i};
    return {-1,
            a == b ? -1 : (int)(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin())};
}

TEST(StateLoad, ALoadedStateIsExactlyTheStateSavedWhileCutoffIsAutomated) {
    const std::vector<uint8_t> states[2] = {makeState(0, 3), makeState(1, 7)};
    const int currents[2] = {3, 7};
    Engine engine;
    Pause pause;
    // Stops and joins the automation however the test ends.
    struct Join {
        Pause& pause;
        std::thread& thread;
        ~Join() {
            pause.asked.store(false);
            pause.finished.store(true);
            thread.join();
        }
    };
    std::thread automation([&] {
        uint32_t step = 0;
        while (!pause.finished.load()) {
            if (pause.asked.load()) {
                pause.held.store(true);
                while (pause.asked.load()) std::this_thread::yield();
                pause.held.store(false);
                continue;
            }
            engine.setParameter(kParamCutoff,
                                kFirstAutomated + (float)(step++ % 1000) / 10000000.0f);
        }
    });
    Join join{pause, automation};

    int changedAfterLoad = 0;
    for (int load = 0; load < kLoads; ++load) {
        const std::vector<uint8_t>& state = states[load % 2];
        const int current = currents[load % 2];
        ASSERT_EQ(decodeEngineState(engine, state.data(), state.size()),
                  EngineStateResult::applied);
        pause.asked.store(true);
        while (!pause.held.load()) std::this_thread::yield();
        std::vector<uint8_t> saved = save(engine);
        // params hold the current record's values.
        for (int i = 0; i < kParamCount; ++i)
            ASSERT_EQ(std::bit_cast<uint32_t>(engine.param(i)),
                      std::bit_cast<uint32_t>(valueIn(saved, valueAt(current, i))))
                << "load " << load << ", parameter " << i;
        pause.asked.store(false);

        // An automation step after the load may have set the new current
        // program's Cutoff (and params with it); nothing else may differ
        // but the checksum.
        const size_t cutoffAt = valueAt(current, kParamCutoff);
        const float cutoff = valueIn(saved, cutoffAt);
        if (cutoff != valueIn(state, cutoffAt)) {
            ++changedAfterLoad;
            EXPECT_GE(cutoff, kFirstAutomated) << "load " << load;
            EXPECT_LT(cutoff, kFirstAutomated + 0.0001f) << "load " << load;
            std::memcpy(saved.data() + cutoffAt, state.data() + cutoffAt, 4);
            std::memcpy(saved.data() + saved.size() - 4, state.data() + state.size() - 4, 4);
        }
        const std::pair<int, int> difference = firstDifference(saved, state);
        ASSERT_EQ(difference, std::make_pair(-1, -1))
            << "load " << load << ": program " << difference.first << ", parameter "
            << difference.second
            << " (the program current before the load: " << currents[(load + 1) % 2] << ")";
    }
    // Most loads race the automation; the count says how many were
    // followed by a step that counts as after them.
    RecordProperty("automatedAfterLoad", changedAfterLoad);
}

// A bank file loaded while Cutoff is automated: loading it selects program
// 0, so the program current before it (5 here) must come out of the load
// with the bank's values, not with an automated Cutoff written into it
// between the records and the selection.
TEST(StateLoad, ALoadedBankIsExactlyTheBankWhileCutoffIsAutomated) {
    constexpr int kBefore = 5;
    std::vector<uint8_t> bank(kBankFileSize);
    {
        Engine source;
        for (int p = 0; p < kProgramCount; ++p)
            for (int i = 0; i < kParamCount; ++i)
                source.program(p).setValue(i, 0.5f + (float)(p * kParamCount + i) / 100000.0f);
        ASSERT_EQ(encodeBank(source, bank), kBankFileSize);
    }
    const float bankCutoff = 0.5f + (float)(kBefore * kParamCount + kParamCutoff) / 100000.0f;
    Engine engine;
    Pause pause;
    std::atomic<uint32_t> steps{0};  // so that each load starts with the automation running
    struct Join {
        Pause& pause;
        std::thread& thread;
        ~Join() {
            pause.asked.store(false);
            pause.finished.store(true);
            thread.join();
        }
    };
    std::thread automation([&] {
        uint32_t step = 0;
        while (!pause.finished.load()) {
            if (pause.asked.load()) {
                pause.held.store(true);
                while (pause.asked.load()) std::this_thread::yield();
                pause.held.store(false);
                continue;
            }
            engine.setParameter(kParamCutoff,
                                kFirstAutomated + (float)(step++ % 1000) / 10000000.0f);
            steps.fetch_add(1);
        }
    });
    Join join{pause, automation};

    for (int load = 0; load < kLoads; ++load) {
        engine.selectProgram(kBefore);
        const uint32_t stepsBefore = steps.load();
        while (steps.load() - stepsBefore < 2) std::this_thread::yield();
        ASSERT_TRUE(decodeBank(engine, bank.data(), bank.size()));
        pause.asked.store(true);
        while (!pause.held.load()) std::this_thread::yield();
        const float cutoff = engine.program(kBefore).value(kParamCutoff);
        pause.asked.store(false);
        ASSERT_EQ(engine.currentProgram(), 0) << "load " << load;
        ASSERT_EQ(cutoff, bankCutoff) << "load " << load;
    }
}

}  // namespace
