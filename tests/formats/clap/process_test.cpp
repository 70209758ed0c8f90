// The process call against the engine used as the VST 2.4 face uses it:
// value events split the block at their times, MIDI reaches the engine's
// MIDI control with its offsets, and the plug-in's own changes come back as
// output events. Then the state: a round trip, and damaged states refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/random.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/menu_values.h"
#include "formats/clap/clap_parameters.h"
#include "tests/formats/clap/clap_test_host.h"

namespace {

// Runs the plug-in through its CLAP calls and compares it with a bare Engine given the same input
// and changes. Audio must match bit for bit, so both sides need the same sample rate, equal copies
// of the input and the same random state, which is read before the plug-in's block and put back
// before the reference's. Parameter values are read through the plug-in, and its output events are
// checked for what it reports to the host. The last test saves the state to a memory stream, loads
// it into a second instance and then feeds in damaged copies.
std::vector<float> noise(size_t frames, uint32_t seed) {
    std::vector<float> samples(frames);
    for (float& s : samples) {
        // Unsigned arithmetic wraps by definition, so a given seed yields the same samples on
        // every run.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits become a number from -0.7 to just under 0.7: 0 gives -0.7 and 1 << 23
        // gives 0.
        s = (float)((int32_t)(seed >> 8) - (1 << 23)) / (float)(1 << 23) * 0.7f;
    }
    return samples;
}

// The reference: the engine driven in pieces, the way the VST 2.4 face
// drives it for blocks split at the same frames.
void engineRun(Engine& engine, std::vector<float>& left, std::vector<float>& right, size_t start,
               size_t end) {
    // Input and output are the same buffers, so the piece is replaced by its result. A piece may
    // be empty: an event at time 0 makes a call with 0 frames.
    float* channels[2] = {left.data() + start, right.data() + start};
    engine.process(channels, channels, (int)(end - start));
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    // Comparing bytes is stricter than ==, as it tells 0.0 from -0.0. The size check comes first
    // and keeps memcmp inside both buffers.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ClapProcessTest : public ClapPluginTest {};

TEST_F(ClapProcessTest, ValueEventsSplitTheBlockAtTheirTimes) {
    struct Case {
        uint32_t frames;
        std::vector<std::pair<uint32_t, float>> cutoffAt;  // time, host value
    };
    const Case cases[] = {
        {512, {{0, 0.2f}}},   // before the first sample
        {512, {{37, 0.2f}}},  // inside
        {1000, {{0, 0.9f}, {300, 0.1f}, {300, 0.4f}, {999, 0.7f}}},
        {64, {{63, 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Each case needs a fresh plug-in, because its reference is a new Engine and audio left
        // from the case before would break the match. Tearing down first keeps the calls paired
        // with those the framework makes around the test.
        TearDown();
        SetUp();
        startStreaming();
        Engine reference;
        reference.setSampleRate(44100);
        std::vector<float> left = noise(c.frames, 1), right = noise(c.frames, 2);
        // Copied before the block is processed, since the plug-in's output overwrites left and
        // right.
        std::vector<float> refLeft = left, refRight = right;

        ClapInputEvents events;
        for (const auto& [time, cutoff] : c.cutoffAt)
            events.addParamValue(time, kParamCutoff, cutoff);
        // The noise generator is the process's: both runs start from one state.
        const uint32_t seed = randomState();
        ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
        setRandomState(seed);
        size_t position = 0;
        // Each piece runs up to an event's time with the old cutoff, and only then is the new one
        // set. Events at 0, 300, 300 and 999 in 1000 frames give the pieces 0-0, 0-300, 300-300,
        // 300-999 and, after the loop, 999-1000.
        for (const auto& [time, cutoff] : c.cutoffAt) {
            engineRun(reference, refLeft, refRight, position, time);
            position = time;
            reference.setParameter(kParamCutoff, cutoff);
        }
        engineRun(reference, refLeft, refRight, position, c.frames);
        EXPECT_TRUE(sameBits(left, refLeft));
        EXPECT_TRUE(sameBits(right, refRight));
        // The last event wins. The expected number is the float widened to double, so 0.7f is not
        // compared with 0.7.
        EXPECT_EQ(value(kParamCutoff), (double)c.cutoffAt.back().second);
        // The host's own values are not reported back.
        EXPECT_TRUE(reportedValues().empty());
    }
}

TEST_F(ClapProcessTest, MidiControllerMovesCutoffAndIsReported) {
    startStreaming();
    std::vector<float> left = noise(512, 3), right = noise(512, 4);
    std::vector<float> refLeft = left, refRight = right;
    ClapInputEvents events;
    // Controller 74 on the first channel with value 20, at frame 100. The reference's queue call
    // takes the same message with the offset last.
    events.addMidi(100, 0xB0, 74, 20);
    const uint32_t seed = randomState();
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    setRandomState(seed);
    Engine reference;
    reference.setSampleRate(44100);
    reference.queueMidiMessage(0xB0, 74, 20, 100);
    engineRun(reference, refLeft, refRight, 0, 512);
    EXPECT_TRUE(sameBits(left, refLeft));
    EXPECT_TRUE(sameBits(right, refRight));
    EXPECT_EQ(value(kParamCutoff), (double)reference.param(kParamCutoff));
    const auto reported = reportedValues();
    // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().first, (clap::Id)kParamCutoff);
    EXPECT_EQ(reported.back().second, (double)reference.param(kParamCutoff));
}

TEST_F(ClapProcessTest, MidiProgramChangeSelectsAndReportsEveryValue) {
    startStreaming();
    std::vector<float> left = noise(256, 5), right = noise(256, 6);
    ClapInputEvents events;
    // Status 0xC3 is a program change on the fourth channel. It has one data byte, the program 9;
    // the last argument is filler.
    events.addMidi(0, 0xC3, 9, 0);
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    Engine reference;
    reference.selectProgram(9);
    for (int i = 0; i < kParamCount; ++i) {
        double expected = 0;
        double shown = value((clap::Id)i);
        // The engine's float goes through the same conversion the host sees, as menu parameters
        // are shown as entry numbers.
        expected = clapface::clapValueOf((clap::Id)i, reference.param(i));
        EXPECT_EQ(shown, expected) << i;
    }
    EXPECT_GE(reportedValues().size(), (size_t)kParamCount);
    // The host hears of the new program from the main thread.
    EXPECT_GE(host.callbacks, 1);
    // The test stands in for the host here: it answers the requested callback, and the dirty mark
    // is checked after that.
    plugin->onMainThread(plugin);
    EXPECT_GE(host.dirty, 1);
}

TEST_F(ClapProcessTest, BadEventsGetDefinedAnswers) {
    startStreaming();
    std::vector<float> left = noise(128, 7), right = noise(128, 8);
    ClapInputEvents events;
    // The times are added as 5000, 3, 10 and 10, so they are out of order as well. The late value
    // must still be applied, not dropped.
    events.addParamValue(5000, kParamCutoff, 0.3);  // beyond the block
    events.addParamValue(3, 99, 0.3);               // no such parameter
    events.addParamValue(10, kParamDrive, std::nan(""));
    // Nothing is checked for this message except that the block still returns the normal status.
    events.addMidi(10, 0xB0, 200, 255);  // data bytes beyond 127
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    // Expects 0.3f, not 0.3, because the value has passed through the engine's float.
    EXPECT_EQ(value(kParamCutoff), 0.3f);
    EXPECT_EQ(value(kParamDrive), 0.0);
}

TEST_F(ClapProcessTest, FlushAppliesValuesOutsideProcessing) {
    ClapInputEvents events;
    events.addParamValue(0, kParamFiltType, 10);
    // Streaming was never started in this test, so the value can only arrive through flush.
    params->flush(plugin, events.list(), out.list());
    EXPECT_EQ(value(kParamFiltType), 10.0);
    EXPECT_TRUE(reportedValues().empty());
}

// A host's state streams over a byte buffer; the input one hands out at most
// chunk bytes a call.
struct StateBuffer {
    std::vector<uint8_t> bytes;
    // Moves forward only, so one buffer can be loaded once; a further load needs a new
    // StateBuffer.
    size_t readAt = 0;
    // Limits writes and reads alike, so a state longer than this has to be moved in several calls.
    size_t chunk = 1000;
    // Both streams hold a pointer to this object, so a copy's streams would still work on the
    // original.
    clap::OutputStream output{this,
                              [](const clap::OutputStream* s, const void* data, uint64_t size) {
                                  auto* self = static_cast<StateBuffer*>(s->context);
                                  const size_t taken = std::min<size_t>((size_t)size, self->chunk);
                                  const auto* from = static_cast<const uint8_t*>(data);
                                  self->bytes.insert(self->bytes.end(), from, from + taken);
                                  return (int64_t)taken;
                              }};
    clap::InputStream input{this, [](const clap::InputStream* s, void* data, uint64_t size) {
                                auto* self = static_cast<StateBuffer*>(s->context);
                                const size_t left = self->bytes.size() - self->readAt;
                                // At the end of the data this is 0, which tells the reader that
                                // the stream is finished.
                                const size_t given = std::min({(size_t)size, left, self->chunk});
                                // With no bytes, data() may be null, and memcpy must not be given
                                // a null pointer.
                                if (given > 0)
                                    std::memcpy(data, self->bytes.data() + self->readAt, given);
                                self->readAt += given;
                                return (int64_t)given;
                            }};
};

TEST_F(ClapProcessTest, StateRoundTripAndDamagedStates) {
    const auto* state =
        static_cast<const clap::PluginState*>(plugin->getExtension(plugin, clap::kExtState));
    ClapInputEvents events;
    events.addParamValue(0, kParamCutoff, 0.125);
    events.addParamValue(0, kParamDistType, 4);
    params->flush(plugin, events.list(), out.list());
    StateBuffer saved;
    ASSERT_TRUE(state->save(plugin, &saved.output));
    EXPECT_EQ(saved.bytes.size(), kEngineStateSize);

    // Into a fresh instance: the same values.
    const clap::Plugin* other =
        factory->createPlugin(factory, &host.record, clapface::vornakDescriptor().id);
    ASSERT_TRUE(other->init(other));
    // Both instances report to the same host record, so the count is taken just before the load.
    const int rescansBefore = host.rescans;
    ASSERT_TRUE(state->load(other, &saved.input));
    EXPECT_GT(host.rescans, rescansBefore);
    for (clap::Id id = 0; id < (clap::Id)kParamCount; ++id) {
        // The two start out different, so values left unwritten could not pass as equal.
        double mine = -1, theirs = -2;
        ASSERT_TRUE(params->getValue(plugin, id, &mine));
        ASSERT_TRUE(params->getValue(other, id, &theirs));
        EXPECT_EQ(mine, theirs) << id;
    }

    // Damaged: a flipped byte, a cut, nothing at all, another's data.
    auto refused = [&](std::vector<uint8_t> bytes) {
        StateBuffer damaged;
        damaged.bytes = std::move(bytes);
        // A refused load must leave the running values alone; Cutoff stands for them here.
        const double before = value(kParamCutoff);
        const bool loaded = state->load(plugin, &damaged.input);
        EXPECT_EQ(value(kParamCutoff), before);
        return !loaded;
    };
    std::vector<uint8_t> flipped = saved.bytes;
    // Changes a single bit and keeps the length, so the size alone cannot give the damage away.
    flipped[100] ^= 0x40;
    EXPECT_TRUE(refused(flipped));
    EXPECT_TRUE(refused({saved.bytes.begin(), saved.bytes.begin() + 500}));
    EXPECT_TRUE(refused({}));
    // The right length with the wrong content must be refused too.
    EXPECT_TRUE(refused(std::vector<uint8_t>(kEngineStateSize, 'x')));
    EXPECT_FALSE(state->load(plugin, nullptr));
    EXPECT_FALSE(state->save(plugin, nullptr));
    // The test created this instance itself, so it also destroys it.
    other->destroy(other);
}

}  // namespace
