// What processReplacing writes: bypass, the noise on the working signal,
// the mix with the clean input, and how it treats the host's buffers.
#include "driver_fixture.h"
#include "dsp/random.h"

namespace {

// Set before the expected signal is computed and again before the effect runs, so both draw the
// same noise sequence.
constexpr uint32_t kSeed = 0x2468ace1u;

// The input plus the generator's noise, drawn left then right per sample.
StereoBuffer inputPlusNoise(const StereoBuffer& in, uint32_t seed) {
    // The generator is shared state and has moved on when this function returns, so callers seed
    // it again before they run the effect.
    setRandomState(seed);
    StereoBuffer expected = in;
    for (size_t j = 0; j < in.left.size(); ++j) {
        expected.left[j] = in.left[j] + randomUniform(-0.00001f, 0.00001f);
        expected.right[j] = in.right[j] + randomUniform(-0.00001f, 0.00001f);
    }
    return expected;
}

// The real distortion stage with a type that does no processing, so the
// output of "off" is exactly the noisy input.
class PassThroughProcessing : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // The assignment destroys the stage installed before it, so the fixture's pointer is
        // cleared below and tests of this class must not use it.
        fx->engine().driver().distortion = std::make_unique<Distortion>();
        stage = nullptr;
    }
};

TEST_F(PassThroughProcessing, OffGivesTheInputPlusTheNoise) {
    StereoBuffer in = testSignal(3000);
    StereoBuffer expected = inputPlusNoise(in, kSeed);
    setRandomState(kSeed);
    StereoBuffer out = run(3000, 256);
    EXPECT_TRUE(sameBits(out.left, expected.left));
    EXPECT_TRUE(sameBits(out.right, expected.right));
    // Guards against noise so small that it is rounded away, in which case the two checks above
    // would hold without showing anything.
    EXPECT_NE(out.left, in.left);
}

TEST_F(PassThroughProcessing, MixZeroGivesTheCleanInputExactly) {
    // No seeding here: at mix 0 the noisy signal has no share in the output, so the noise sequence
    // is irrelevant.
    fx->setParameter(kParamMix, 0.0f);
    StereoBuffer in = testSignal(2000);
    StereoBuffer out = run(2000, 300);
    EXPECT_TRUE(sameBits(out.left, in.left));
    EXPECT_TRUE(sameBits(out.right, in.right));
}

TEST_F(PassThroughProcessing, MixBlendsProcessedAndDry) {
    // 0.25 and 0.75 are exact in binary, so the blend can be compared for equality rather than
    // within a tolerance.
    fx->setParameter(kParamMix, 0.25f);
    StereoBuffer in = testSignal(500);
    StereoBuffer wet = inputPlusNoise(in, kSeed);
    setRandomState(kSeed);
    StereoBuffer out = run(500, 500);
    for (size_t j = 0; j < 500; ++j) {
        ASSERT_EQ(out.left[j], 0.25f * wet.left[j] + 0.75f * in.left[j]) << j;
        ASSERT_EQ(out.right[j], 0.25f * wet.right[j] + 0.75f * in.right[j]) << j;
    }
}

TEST_F(PassThroughProcessing, TheHostInputIsNeverWritten) {
    StereoBuffer in = testSignal(1024);
    const StereoBuffer original = in;
    StereoBuffer out(1024);
    fx->processReplacing(in.channels(), out.channels(), 1024);
    EXPECT_TRUE(sameBits(in.left, original.left));
    EXPECT_TRUE(sameBits(in.right, original.right));
}

TEST_F(PassThroughProcessing, InPlaceAndCrossedBuffersGiveTheSameOutput) {
    StereoBuffer in = testSignal(777);
    StereoBuffer expected = inputPlusNoise(in, kSeed);

    // Output buffers are the input buffers.
    StereoBuffer inPlace = in;
    setRandomState(kSeed);
    fx->processReplacing(inPlace.channels(), inPlace.channels(), 777);
    EXPECT_TRUE(sameBits(inPlace.left, expected.left));
    EXPECT_TRUE(sameBits(inPlace.right, expected.right));

    // Left output written over the right input and the other way round.
    SetUp();
    StereoBuffer crossed = in;
    float* inputs[2] = {crossed.left.data(), crossed.right.data()};
    // Writing the left output destroys the right input. Both inputs must be taken over before the
    // first output sample is stored, or the right channel would be computed from the finished left
    // one.
    float* outputs[2] = {crossed.right.data(), crossed.left.data()};
    setRandomState(kSeed);
    fx->processReplacing(inputs, outputs, 777);
    // The left output went into the right buffer, hence the swapped comparison.
    EXPECT_TRUE(sameBits(crossed.right, expected.left));
    EXPECT_TRUE(sameBits(crossed.left, expected.right));
}

TEST_F(PassThroughProcessing, BlocksLongerThanTheDryBuffersRunInPieces) {
    const int frames = 70000;
    StereoBuffer in = testSignal(frames);
    StereoBuffer expected = inputPlusNoise(in, kSeed);
    setRandomState(kSeed);
    StereoBuffer out = run(frames, frames);
    EXPECT_TRUE(sameBits(out.left, expected.left));
    EXPECT_TRUE(sameBits(out.right, expected.right));

    // With mix 0 the output comes from the dry copy alone, so each piece must have kept its own
    // stretch of the input and not that of the first piece.
    fx->setParameter(kParamMix, 0.0f);
    StereoBuffer dry = run(frames, frames);
    EXPECT_TRUE(sameBits(dry.left, in.left));
    EXPECT_TRUE(sameBits(dry.right, in.right));
}

TEST_F(DriverTest, LongBlocksKeepTheTickGrid) {
    // The reference run. The effect is then set up afresh, because the countdown to the next tick
    // carries over from block to block.
    run(140000, 512);
    std::vector<long> small = stage->tickPositions();
    SetUp();
    run(140000, 140000);
    EXPECT_EQ(stage->tickPositions(), small);
    for (const StageEvent& e : stage->events)
        if (e.kind == StageEvent::kProcess) {
            // Ticks lie at most 45 samples apart at this rate and cut the processing, so no
            // stretch can be longer however large the host's block is.
            ASSERT_LE(e.count, 45);
        }
}

TEST_F(DriverTest, BypassCopiesBitForBitAndFreezesTheGrid) {
    run(16, 16);  // tick at 0; the next is due 28.1 samples on
    const float countdown = fx->engine().driver().tickCountdown;
    const float cutoff = fx->engine().driver().smoothedCutoff.load();
    stage->events.clear();

    fx->setParameter(kParamBypass, 0.51f);
    StereoBuffer in = testSignal(1000);
    // NaN differs even from itself, -0.0 equals 0.0, and a denormal may be flushed to zero by
    // arithmetic. Only a plain copy, compared bit by bit, passes with all three.
    in.left[3] = std::numeric_limits<float>::quiet_NaN();
    in.left[4] = -0.0f;
    in.right[5] = std::numeric_limits<float>::denorm_min();
    const StereoBuffer original = in;
    StereoBuffer out(1000);
    fx->processReplacing(in.channels(), out.channels(), 1000);
    EXPECT_TRUE(sameBits(out.left, original.left));
    EXPECT_TRUE(sameBits(out.right, original.right));
    // In place as well.
    fx->processReplacing(in.channels(), in.channels(), 1000);
    EXPECT_TRUE(sameBits(in.left, original.left));

    EXPECT_TRUE(stage->events.empty());
    EXPECT_EQ(fx->engine().driver().tickCountdown, countdown);
    EXPECT_EQ(fx->engine().driver().smoothedCutoff.load(), cutoff);

    // Back on: the grid continues where it stopped, 28 samples later.
    fx->setParameter(kParamBypass, 0.0f);
    // 28.1 samples were left before the bypass. The first 16 bring no tick; the second block has
    // one at its sample 12, which is position 28 since the events were cleared.
    run(16, 16);
    run(16, 16);
    ASSERT_EQ(stage->tickPositions(), (std::vector<long>{28}));
}

TEST_F(DriverTest, BypassOfExactlyHalfDoesNotBypass) {
    // Bypass starts strictly above one half. The tick at 0 shows that the block was processed.
    fx->setParameter(kParamBypass, 0.5f);
    run(16, 16);
    EXPECT_EQ(stage->tickPositions(), (std::vector<long>{0}));
}

}  // namespace
