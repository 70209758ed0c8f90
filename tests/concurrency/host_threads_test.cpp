// Two host threads on one instance, as a DAW drives it: the audio thread
// delivers MIDI (controllers and program changes) through effProcessEvents
// and processes blocks of every size, while the user-interface thread
// automates every parameter, switches and renames programs, reads names and
// display texts, and keeps the editor open, idling and drawing it. Every
// call goes through the AEffect record, as a host makes it. Run under
// ThreadSanitizer (the tsan stage of scripts/test) this proves that no
// value is shared without an atomic; in any build it proves the output
// stays finite and every text stays terminated inside its buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/frame.h"
#include "host/midi_event_list.h"

namespace {

// Answers as a VST 2.4 host; safe from any thread (it keeps nothing).
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// A small deterministic generator per thread.
struct Dice {
    uint32_t state;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    int below(int n) { return (int)((next() >> 8) % (uint32_t)n); }
    float unit() { return (float)(next() >> 8) / 16777216.0f; }
};

class HostThreads : public testing::Test {
protected:
    void SetUp() override {
        instance = std::make_unique<MxAudio>(hostCallback);
        effect = instance->getAeffect();
        dispatch(effOpen);
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch(effSetBlockSize, 0, 4096);
        dispatch(effMainsChanged, 0, 1);
    }

    void TearDown() override {
        dispatch(effMainsChanged, 0, 0);
        // effClose deletes the instance the record belongs to.
        dispatch(effClose);
        (void)instance.release();
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr) {
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
    }

    // The audio thread: blocks of 1 to 2048 frames, a few MIDI events
    // before most of them. Answers false at the first non-finite sample.
    bool audioThread(int blocks) {
        Dice dice{7};
        std::vector<float> left(2048), right(2048);
        MidiEventList events;
        for (int block = 0; block < blocks; ++block) {
            int frames = 1 + dice.below(block % 16 == 0 ? 2048 : 256);
            events.clear();
            for (int e = dice.below(4); e > 0; --e) {
                int delta = dice.below(frames);
                switch (dice.below(3)) {
                    case 0:
                        events.programChange(delta, dice.below(16), dice.below(128));
                        break;
                    case 1: {
                        static const int kControllers[] = {7,  11, 12, 13, 70, 71,
                                                           72, 73, 74, 75, 91, 1};
                        // Controller 91 above 63 would bypass; keep processing.
                        int controller = kControllers[dice.below(12)];
                        int value = controller == 91 ? dice.below(64) : dice.below(128);
                        events.controlChange(delta, dice.below(16), controller, value);
                        break;
                    }
                    default:
                        events.noteOn(delta, 0, 60, 100);
                }
            }
            dispatch(effProcessEvents, 0, 0, events.events());
            for (int j = 0; j < frames; ++j) {
                left[(size_t)j] = 0.5f * std::sin(0.01f * (float)(block * 31 + j));
                right[(size_t)j] = 0.25f * std::sin(0.013f * (float)(block * 17 + j));
            }
            float* channels[2] = {left.data(), right.data()};
            effect->processReplacing(effect, channels, channels, frames);
            for (int j = 0; j < frames; ++j)
                if (!std::isfinite(left[(size_t)j]) || !std::isfinite(right[(size_t)j]))
                    return false;
        }
        return true;
    }

    // The user-interface thread, until done: automation of every parameter
    // (Bypass kept low so the audio keeps being processed), program
    // switches and renames, the texts a host shows, and the editor.
    void interfaceThread(const std::atomic<bool>& done, std::atomic<long>& rounds) {
        Dice dice{99};
        const bool hasEditor = (effect->flags & effFlagsHasEditor) != 0;
        bool editorOpen = false;
        char text[256];
        char name[kVstMaxProgNameLen + 8];
        while (!done.load(std::memory_order_relaxed)) {
            for (int index = 0; index < effect->numParams; ++index) {
                float value = dice.unit();
                if (index == kParamBypass) value *= 0.5f;
                effect->setParameter(effect, index, value);
                std::memset(text, 0x55, sizeof text);
                dispatch(effGetParamDisplay, index, 0, text);
                EXPECT_LT(std::strlen(text), (size_t)kVstMaxParamStrLen);
                (void)effect->getParameter(effect, index);
            }
            switch (dice.below(4)) {
                case 0:
                    dispatch(effSetProgram, 0, dice.below(100));
                    break;
                case 1: {
                    std::snprintf(name, sizeof name, "Take %d", dice.below(100000));
                    dispatch(effSetProgramName, 0, 0, name);
                    break;
                }
                case 2:
                    std::memset(text, 0x55, sizeof text);
                    dispatch(effGetProgramNameIndexed, dice.below(100), 0, text);
                    EXPECT_LT(std::strlen(text), (size_t)kVstMaxProgNameLen);
                    break;
                default:
                    std::memset(text, 0x55, sizeof text);
                    dispatch(effGetProgramName, 0, 0, text);
                    EXPECT_LT(std::strlen(text), (size_t)kVstMaxProgNameLen);
            }
            if (hasEditor) {
                // Open without a parent window: the toolkit draws into memory.
                if (!editorOpen) editorOpen = dispatch(effEditOpen) != 0;
                dispatch(effEditIdle);
                auto* editor = dynamic_cast<AEffGUIEditor*>(instance->getEditor());
                if (editor && editor->getFrame()) {
                    editor->getFrame()->draw();
                    draws.fetch_add(1, std::memory_order_relaxed);
                }
                // Now and then the window goes and comes back.
                if (editorOpen && dice.below(50) == 0) {
                    dispatch(effEditClose);
                    editorOpen = false;
                }
            }
            rounds.fetch_add(1, std::memory_order_relaxed);
        }
        if (editorOpen) dispatch(effEditClose);
    }

    std::unique_ptr<MxAudio> instance;
    AEffect* effect = nullptr;
    std::atomic<long> draws{0};
};

TEST_F(HostThreads, AudioWithMidiWhileTheInterfaceAutomatesAndDraws) {
    std::atomic<bool> done{false};
    std::atomic<long> rounds{0};
    std::thread ui([&] { interfaceThread(done, rounds); });
    // Let the interface thread get going before the audio starts, so the
    // two overlap for the whole run.
    while (rounds.load() == 0) std::this_thread::yield();
    bool finite = audioThread(3000);
    done.store(true);
    ui.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(rounds.load(), 1);
    // An instance with an editor had it open and drawn while audio ran.
    if (effect->flags & effFlagsHasEditor) {
        EXPECT_GT(draws.load(), 0);
    }
}

// The editor opened and closed over and over while audio runs: the frame
// and its controls come and go on the interface thread while the audio
// thread's parameter changes (MIDI) reach the editor.
TEST_F(HostThreads, EditorOpensAndClosesWhileAudioRuns) {
    if (!(effect->flags & effFlagsHasEditor)) GTEST_SKIP() << "the instance has no editor";
    std::atomic<bool> done{false};
    std::thread ui([&] {
        ERect* rect = nullptr;
        while (!done.load(std::memory_order_relaxed)) {
            dispatch(effEditGetRect, 0, 0, &rect);
            if (dispatch(effEditOpen) != 0) {
                dispatch(effEditIdle);
                dispatch(effEditClose);
            }
        }
    });
    bool finite = audioThread(1000);
    done.store(true);
    ui.join();
    EXPECT_TRUE(finite);
}

}  // namespace
