// The engine on its own, with no plug-in format around it: what it tells its
// listener, that a reset returns the driver to its start, and that the VST
// 2.4 face adds nothing to the sound (every format hands the engine the same
// calls and gets the same bits).
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/random.h"
#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "formats/vst2/mx_audio.h"

namespace {

struct Stored {
    int index;
    float value;
};

class RecordingListener : public EngineListener {
public:
    void parameterStored(int index, float value) override { stored.push_back({index, value}); }
    void programChangedByMidi() override { ++midiProgramChanges; }
    std::vector<Stored> stored;
    int midiProgramChanges = 0;
};

struct Stereo {
    explicit Stereo(int frames) : left((size_t)frames), right((size_t)frames) {}
    std::vector<float> left, right;
};

// A chord of three saws and a click, 0.3 s at 44100 Hz.
Stereo testSignal(int frames) {
    Stereo s(frames);
    for (size_t j = 0; j < s.left.size(); ++j) {
        const float t = (float)j;
        s.left[j] = 0.2f * (float)((j * 3) % 200) / 200.0f + (j % 11025 == 0 ? 0.8f : 0.0f);
        s.right[j] = 0.2f * (float)((j * 5) % 301) / 301.0f - 0.1f * (t / (float)frames);
    }
    return s;
}

// Renders the signal in place through process, in blocks of blockSize.
template <class Process>
Stereo render(const Stereo& input, int blockSize, Process process) {
    Stereo out = input;
    const int frames = (int)out.left.size();
    for (int start = 0; start < frames; start += blockSize) {
        float* channels[2] = {out.left.data() + start, out.right.data() + start};
        process(channels, std::min(blockSize, frames - start), start);
    }
    return out;
}

bool sameBits(const Stereo& a, const Stereo& b) {
    return a.left.size() == b.left.size() &&
           std::memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(float)) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(float)) == 0;
}

TEST(Engine, StartsOnTheFirstFactoryProgram) {
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ(engine->currentProgram(), 0);
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(engine->parameter(i), factoryBank[0].values[i]);
    EXPECT_STREQ(engine->program(99).name.text().chars, factoryBank[99].name);
    EXPECT_EQ(engine->parameter(-1), 0.0f);
    EXPECT_EQ(engine->parameter(kParamCount), 0.0f);
}

TEST(Engine, TellsItsListenerOfEveryStoreAndOfMidiProgramChanges) {
    auto engine = std::make_unique<Engine>();
    RecordingListener listener;
    engine->setListener(&listener);

    engine->setParameter(kParamCutoff, 0.25f);
    engine->setParameter(kParamCount, 0.5f);  // stores nothing, still heard of
    ASSERT_EQ(listener.stored.size(), 2u);
    EXPECT_EQ(listener.stored[1].index, kParamCount);
    EXPECT_EQ(engine->program(0).value(kParamCutoff), 0.25f);  // the current program is live

    listener.stored.clear();
    engine->selectProgram(5);
    ASSERT_EQ(listener.stored.size(), (size_t)kParamCount);
    for (int i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(listener.stored[(size_t)i].index, i);
        EXPECT_EQ(listener.stored[(size_t)i].value, factoryBank[5].values[i]);
    }
    engine->selectProgram(100);  // ignored
    EXPECT_EQ(engine->currentProgram(), 5);
    EXPECT_EQ(listener.midiProgramChanges, 0);

    // Program change to 7 and controller 74 (Cutoff) at 64, both due at once.
    engine->queueMidiMessage(0xC3, 7, 0, 0);
    engine->queueMidiMessage(0xB0, 74, 64, 1);
    Stereo signal = testSignal(512);
    render(signal, 512, [&](float** ch, int n, int) { engine->process(ch, ch, n); });
    EXPECT_EQ(engine->currentProgram(), 7);
    EXPECT_EQ(listener.midiProgramChanges, 1);
    EXPECT_EQ(engine->parameter(kParamCutoff), 0.5f);
    EXPECT_EQ(engine->program(7).value(kParamCutoff), 0.5f);
}

TEST(Engine, ResetReturnsTheDriverToItsStart) {
    const Stereo signal = testSignal(13230);
    auto run = [&](Engine& engine) {
        setRandomState(4711u);
        return render(signal, 441, [&](float** ch, int n, int) { engine.process(ch, ch, n); });
    };
    auto fresh = std::make_unique<Engine>();
    fresh->selectProgram(3);  // "LP Moog": ladder memory and smoothing
    const Stereo expected = run(*fresh);

    auto used = std::make_unique<Engine>();
    used->selectProgram(41);
    used->setSampleRate(96000.0f);
    run(*used);
    used->selectProgram(3);
    used->setSampleRate(44100.0f);
    used->reset();
    EXPECT_TRUE(sameBits(run(*used), expected));
}

// The same program, block sizes and MIDI through the engine and through the
// VST 2.4 face give the same output bits.
TEST(Engine, TheVst2FaceAddsNothingToTheSound) {
    const Stereo signal = testSignal(13230);
    for (int program : {0, 3, 20, 45, 60, 79, 95}) {
        for (int blockSize : {1, 64, 441, 4096}) {
            setRandomState(22222u);
            auto engine = std::make_unique<Engine>();
            engine->selectProgram(program);
            const Stereo direct = render(signal, blockSize, [&](float** ch, int n, int start) {
                if (start == 0) engine->queueMidiMessage(0xB0, 74, 20, 7);
                engine->process(ch, ch, n);
            });

            setRandomState(22222u);
            auto face = std::make_unique<MxAudio>(nullptr);
            face->setProgram(program);
            const Stereo viaFace = render(signal, blockSize, [&](float** ch, int n, int start) {
                if (start == 0) {
                    VstMidiEvent cc{};
                    cc.type = kVstMidiType;
                    cc.byteSize = sizeof cc;
                    cc.deltaFrames = 7;
                    cc.midiData[0] = (char)0xB0;
                    cc.midiData[1] = 74;
                    cc.midiData[2] = 20;
                    VstEvents list{};
                    list.numEvents = 1;
                    list.events[0] = reinterpret_cast<VstEvent*>(&cc);
                    face->processEvents(&list);
                }
                face->processReplacing(ch, ch, n);
            });
            EXPECT_TRUE(sameBits(direct, viaFace))
                << "program " << program << ", blocks of " << blockSize;
        }
    }
}

// A value outside 0..1 (from a host or a preset file) plays as the nearest
// end of the range, a NaN as 0, and stays stored as given: a Drive of 1.2
// once made the distortion's smoothing pole unstable, a Mix of NaN silenced
// everything into NaN.
TEST(Engine, ValuesOutsideTheRangePlayAsTheirLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int parameter;
        float given, limit;
    } cases[] = {
        {kParamDrive, 1.12f, 1.0f},    {kParamDrive, 1.2f, 1.0f},     {kParamDrive, 1e30f, 1.0f},
        {kParamDrive, INFINITY, 1.0f}, {kParamDrive, nan, 0.0f},      {kParamDrive, -3.0f, 0.0f},
        {kParamMix, nan, 0.0f},        {kParamMix, INFINITY, 1.0f},   {kParamMix, -INFINITY, 0.0f},
        {kParamMix, 1e30f, 1.0f},      {kParamCutoff, 7.0f, 1.0f},    {kParamCutoff, nan, 0.0f},
        {kParamReso, 2.0f, 1.0f},      {kParamReso, -1.0f, 0.0f},     {kParamFiltType, nan, 0.0f},
        {kParamDistType, 1.3f, 1.0f},  {kParamDistType, -0.5f, 0.0f}, {kParamDistRout, nan, 0.0f},
        {kParamBypass, nan, 0.0f},     {kParamBypass, 5.0f, 1.0f},
    };
    const Stereo signal = testSignal(4410);
    for (int distType = 2; distType <= 7; ++distType) {
        for (const auto& c : cases) {
            auto run = [&](float value) {
                auto engine = std::make_unique<Engine>();
                engine->selectProgram(45);
                engine->setParameter(kParamDistType, menuValueOf(distType));
                engine->setParameter(kParamMix, 0.7f);
                engine->setParameter(c.parameter, value);
                setRandomState(99u);
                Stereo out = render(signal, 256,
                                    [&](float** ch, int n, int) { engine->process(ch, ch, n); });
                const float stored = engine->parameter(c.parameter);
                EXPECT_TRUE(std::memcmp(&stored, &value, sizeof value) == 0) << "stored as given";
                return out;
            };
            EXPECT_TRUE(sameBits(run(c.given), run(c.limit)))
                << "parameter " << c.parameter << " at " << c.given << ", distortion " << distType;
        }
    }
}

}  // namespace
