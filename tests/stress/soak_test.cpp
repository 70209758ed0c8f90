// A long run of one instance at 44100 Hz through random program changes,
// parameter automation and MIDI: every output sample stays finite and, once
// every part of the instance has been used once, the run allocates nothing
// and the process's resident memory does not grow. Two minutes of audio by
// default; VORNAK_SOAK_SECONDS sets another length (an hour: 3600).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "formats/vst2/mx_audio.h"
#include "stress_cases.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

double soakSeconds() {
    const char* text = std::getenv("VORNAK_SOAK_SECONDS");
    double seconds = text && *text ? std::atof(text) : 120.0;
    return seconds > 0 ? seconds : 120.0;
}

// Resident anonymous memory (heap, stacks, the instance) in bytes, without
// the program's own code pages, which fault in as new code paths run;
// Linux only, 0 elsewhere.
long residentAnonymousBytes() {
    long kib = 0;
#if defined(__linux__)
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "RssAnon: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
#endif
    return kib * 1024;
}

// A host's MIDI list of up to eight events, in storage made once.
struct EventList {
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[8] = {};
    VstMidiEvent storage[8] = {};
    VstEvents* get() { return reinterpret_cast<VstEvents*>(this); }
};

constexpr float kRate = 44100.0f;
constexpr int kMaxBlock = 4096;

class Soak {
public:
    Soak() : fx(std::make_unique<MxAudio>(hostCallback)), left(kMaxBlock), right(kMaxBlock) {
        effect = fx->getAeffect();
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kRate);
        effect->dispatcher(effect, effSetBlockSize, 0, kMaxBlock, nullptr, 0.0f);
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        for (int i = 0; i < 8; ++i) midi.events[i] = reinterpret_cast<VstEvent*>(&midi.storage[i]);
    }
    ~Soak() {
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        (void)fx.release();  // effClose deleted it
    }

    // Every filter type and every program once, so every page of the
    // instance has been touched before the measured run.
    void warmUp() {
        for (int entry = 0; entry < kFilterTypeCount; ++entry) {
            effect->setParameter(effect, kParamFiltType, ((float)entry + 0.5f) / 100.0f);
            block(kMaxBlock);
        }
        for (int program = 0; program < 100; ++program) {
            effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
            block(64);
        }
    }

    // One host cycle: maybe a program change, some automation, a MIDI list,
    // a block of random length. Answers false at a non-finite sample.
    bool cycle() {
        if (dice.below(200) == 0)
            effect->dispatcher(effect, effSetProgram, 0, dice.below(100), nullptr, 0.0f);
        for (int n = dice.below(3); n > 0; --n) {
            int index = dice.below(kParamCount);
            float value = dice.unit();
            // Bypass now and then, but mostly processing.
            if (index == kParamBypass) value *= 0.6f;
            effect->setParameter(effect, index, value);
        }
        int blockFrames = dice.below(8) == 0 ? 1 + dice.below(kMaxBlock) : 1 + dice.below(512);
        sendMidi(blockFrames);
        return block(blockFrames);
    }

    long frames = 0;
    long bypassedFrames = 0;

private:
    struct Dice {
        uint32_t state = 4242;
        uint32_t next() { return state = state * 1664525u + 1013904223u; }
        int below(int n) { return (int)((next() >> 8) % (uint32_t)n); }
        float unit() { return (float)(next() >> 8) / 16777216.0f; }
    };

    void sendMidi(int blockFrames) {
        static const int kControllers[] = {7, 11, 12, 13, 70, 71, 72, 73, 74, 75, 91};
        midi.numEvents = dice.below(9) < 6 ? 0 : 1 + dice.below(3);
        for (int i = 0; i < midi.numEvents; ++i) {
            VstMidiEvent& e = midi.storage[i];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = (VstInt32)sizeof(VstMidiEvent);
            e.deltaFrames = dice.below(blockFrames);
            if (dice.below(10) == 0) {
                e.midiData[0] = (char)(0xC0 | dice.below(16));
                e.midiData[1] = (char)dice.below(100);
            } else {
                int controller = kControllers[dice.below(11)];
                e.midiData[0] = (char)(0xB0 | dice.below(16));
                e.midiData[1] = (char)controller;
                e.midiData[2] = (char)(controller == 91 ? dice.below(64) : dice.below(128));
            }
        }
        if (midi.numEvents > 0) effect->dispatcher(effect, effProcessEvents, 0, 0, midi.get(), 0);
    }

    bool block(int count) {
        for (int j = 0; j < count; ++j) {
            float tone = 0.5f * std::sin(phase);
            phase += 0.0712f;
            if (phase > 6.2831853f) phase -= 6.2831853f;
            left[(size_t)j] = tone + 0.25f * noise.next();
            right[(size_t)j] = 0.5f * tone + 0.25f * noise.next();
        }
        float* channels[2] = {left.data(), right.data()};
        if (effect->getParameter(effect, kParamBypass) > 0.5f) bypassedFrames += count;
        effect->processReplacing(effect, channels, channels, count);
        frames += count;
        for (int j = 0; j < count; ++j)
            if (!std::isfinite(left[(size_t)j]) || !std::isfinite(right[(size_t)j])) return false;
        return true;
    }

    std::unique_ptr<MxAudio> fx;
    AEffect* effect = nullptr;
    std::vector<float> left, right;
    EventList midi;
    Dice dice;
    stress::NoiseSource noise;
    float phase = 0.0f;
};

TEST(Soak, RandomProgramsAndAutomationStayFiniteWithoutAllocating) {
    const double seconds = soakSeconds();
    Soak soak;
    soak.warmUp();

    const long residentBefore = residentAnonymousBytes();
    const AllocationCount before = allocationsSoFar();
    const auto started = std::chrono::steady_clock::now();
    soak.frames = 0;
    soak.bypassedFrames = 0;
    const long target = (long)(seconds * kRate);
    long badFrame = -1;
    while (soak.frames < target) {
        long at = soak.frames;
        if (!soak.cycle() && badFrame < 0) badFrame = at;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const AllocationCount after = allocationsSoFar();
    const long residentAfter = residentAnonymousBytes();

    EXPECT_EQ(badFrame, -1) << "non-finite output in the block from frame " << badFrame;
    EXPECT_EQ(after.allocations - before.allocations, 0u)
        << (after.bytes - before.bytes) << " bytes";
#if defined(__linux__)
    // The instance's memory (over 2 MB) is all in use already; a few
    // pages of stack or allocator bookkeeping may still be touched.
    EXPECT_LT(residentAfter - residentBefore, 64 * 1024);
#endif
    std::printf(
        "soak: %.0f s of audio at 44100 Hz in %.1f s (%.0fx real time); allocations %llu; "
        "resident anonymous memory %ld -> %ld KiB; %.0f %% of the audio bypassed\n",
        (double)soak.frames / kRate, wall, (double)soak.frames / kRate / wall,
        (unsigned long long)(after.allocations - before.allocations), residentBefore / 1024,
        residentAfter / 1024, 100.0 * (double)soak.bypassedFrames / (double)soak.frames);
}

}  // namespace
