// The stereo noise routine against the plain generator: the same values,
// drawn left, right, left, ..., and the same state afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/random.h"
#include "dsp/random_lanes.h"
#include "dsp/vector_paths.h"

namespace {

// Empty vectors may hold null pointers, which memcmp must not be given.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    // The sizes are compared first, so memcmp never reads past the shorter vector. Comparing bytes
    // is stricter than comparing floats: 0.0f and -0.0f differ here, and a NaN matches only the
    // same NaN pattern.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Counts around the four-frame passes, from states that cover the
// conversion's rounding (top bits set, low half above and below 2^15).
TEST(RandomStereo, AddsTheValuesOfThePlainGeneratorInTurn) {
    // The generator's state outlives this test, so it is kept here and put back at the end. The
    // checks below are all EXPECT, which carry on after a failure, so the restoring line is still
    // reached.
    const uint32_t saved = randomState();
    const uint32_t starts[] = {22222u, 0u, 0xffffffffu, 0x8000ffffu, 0x12348000u};
    // With passes of four frames, 44 is eleven whole passes and 45 leaves one frame over; 3 never
    // fills a pass, and 0 must draw nothing.
    const int counts[] = {0, 1, 3, 4, 5, 7, 8, 9, 44, 45, 512, 1001};
    for (uint32_t start : starts)
        for (int count : counts) {
            std::vector<float> inLeft((size_t)count), inRight((size_t)count);
            for (int j = 0; j < count; ++j) {
                // The channels get different ramps so that swapped channels would show. Each
                // changes sign along the way, the right near frame 50 and the left near frame 300,
                // so the longer counts add noise to inputs of both signs.
                inLeft[(size_t)j] = 0.001f * (float)j - 0.3f;
                inRight[(size_t)j] = -0.002f * (float)j + 0.1f;
            }
            std::vector<float> expectLeft((size_t)count), expectRight((size_t)count);
            setRandomState(start);
            for (int j = 0; j < count; ++j) {
                // These two statements must stay in this order, because each call moves the
                // generator on: frame j takes draw 2j for the left and draw 2j + 1 for the right.
                expectLeft[(size_t)j] = inLeft[(size_t)j] + randomUniform(-0.00001f, 0.00001f);
                expectRight[(size_t)j] = inRight[(size_t)j] + randomUniform(-0.00001f, 0.00001f);
            }
            // The state after 2 * count draws, read before the generator is set back for the
            // routine under test.
            const uint32_t expectedState = randomState();

            std::vector<float> left((size_t)count), right((size_t)count);
            // The reference loop has moved the generator, so it has to return to the same start
            // before the routine draws.
            setRandomState(start);
            addRandomUniformStereo(inLeft.data(), inRight.data(), left.data(), right.data(), count,
                                   -0.00001f, 0.00001f);
            EXPECT_TRUE(sameBits(left, expectLeft)) << "start " << start << " count " << count;
            EXPECT_TRUE(sameBits(right, expectRight)) << "start " << start << " count " << count;
            EXPECT_EQ(randomState(), expectedState) << "start " << start << " count " << count;

            // In place, as the driver may call it.
            setRandomState(start);
            // This run comes last because it overwrites the inputs. The expected vectors were
            // filled from them beforehand and stay valid.
            addRandomUniformStereo(inLeft.data(), inRight.data(), inLeft.data(), inRight.data(),
                                   count, -0.00001f, 0.00001f);
            EXPECT_TRUE(sameBits(inLeft, expectLeft)) << "in place, count " << count;
            EXPECT_TRUE(sameBits(inRight, expectRight)) << "in place, count " << count;
        }
    setRandomState(saved);
}

// Wide bounds make every bit of the scaled value visible.
TEST(RandomStereo, MatchesThePlainGeneratorForWideBounds) {
    const uint32_t saved = randomState();
    const int count = 4096;
    // With silent inputs the output is the scaled random value itself, so no bits are lost in
    // adding it to a larger sample.
    std::vector<float> zeros(count, 0.0f), expectLeft(count), expectRight(count);
    setRandomState(987654321u);
    for (int j = 0; j < count; ++j) {
        // Adding 0.0f repeats the addition to the input sample. It is not idle: it turns -0.0f
        // into 0.0f, a difference sameBits would report.
        expectLeft[(size_t)j] = 0.0f + randomUniform(-3.0f, 1000.0f);
        expectRight[(size_t)j] = 0.0f + randomUniform(-3.0f, 1000.0f);
    }
    std::vector<float> left(count), right(count);
    setRandomState(987654321u);
    // One buffer serves as both inputs here, while the outputs are two vectors of their own.
    addRandomUniformStereo(zeros.data(), zeros.data(), left.data(), right.data(), count, -3.0f,
                           1000.0f);
    EXPECT_TRUE(sameBits(left, expectLeft));
    EXPECT_TRUE(sameBits(right, expectRight));
    setRandomState(saved);
}

// Each vector path by itself (the library runs one of them, chosen by the
// processor), against the plain generator: counts around both paths'
// passes, in place and apart.
TEST(RandomStereo, EveryVectorPathAddsThePlainGeneratorsValues) {
    struct Path {
        const char* name;
        // The pointer type is taken from the SSE2 path, so the AVX2 path can stand in the table
        // only while its signature is the same.
        decltype(&addRandomUniformStereoSse2) run;
        bool available;
    };
    // SSE2 is always run, while AVX2 is asked for at run time: calling that path on a processor
    // without AVX2 would execute instructions it does not have.
    const Path paths[] = {{"SSE2", addRandomUniformStereoSse2, true},
                          {"AVX2", addRandomUniformStereoAvx2, avx2PathAvailable()}};
    const uint32_t saved = randomState();
    const uint32_t starts[] = {22222u, 0xffffffffu, 0x8000ffffu, 0x12348000u};
    // The counts leave remainders for passes of several widths: 23 leaves three frames after
    // passes of four and seven after passes of eight.
    const int counts[] = {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 23, 44, 45, 128, 513};
    for (const Path& path : paths) {
        if (!path.available) {
            // The skip is printed by hand because GTEST_SKIP would leave the whole test, along
            // with any path still to come in the table.
            std::printf("[ SKIPPED  ] the %s path: not on this processor or build\n", path.name);
            continue;
        }
        // Adds the path's name to each failure in this iteration, since the messages below give
        // only the start and the count.
        SCOPED_TRACE(path.name);
        for (uint32_t start : starts)
            for (int count : counts) {
                std::vector<float> inLeft((size_t)count), inRight((size_t)count);
                for (int j = 0; j < count; ++j) {
                    inLeft[(size_t)j] = 0.01f * (float)j - 0.3f;
                    inRight[(size_t)j] = -0.02f * (float)j + 0.1f;
                }
                std::vector<float> expectLeft((size_t)count), expectRight((size_t)count);
                setRandomState(start);
                for (int j = 0; j < count; ++j) {
                    expectLeft[(size_t)j] = inLeft[(size_t)j] + randomUniform(-3.0f, 1000.0f);
                    expectRight[(size_t)j] = inRight[(size_t)j] + randomUniform(-3.0f, 1000.0f);
                }
                const uint32_t expectedState = randomState();
                std::vector<float> left((size_t)count), right((size_t)count);
                // A path takes the state as an argument and returns the state after its draws, so
                // the returned value is compared here instead of randomState().
                EXPECT_EQ(path.run(start, inLeft.data(), inRight.data(), left.data(), right.data(),
                                   count, -3.0f, 1000.0f),
                          expectedState)
                    << "start " << start << " count " << count;
                EXPECT_TRUE(sameBits(left, expectLeft)) << "start " << start << " count " << count;
                EXPECT_TRUE(sameBits(right, expectRight))
                    << "start " << start << " count " << count;
                // The same start gives the same noise, so the expected vectors serve again. The
                // inputs are overwritten, which is why this run follows the one with separate
                // buffers.
                path.run(start, inLeft.data(), inRight.data(), inLeft.data(), inRight.data(), count,
                         -3.0f, 1000.0f);
                EXPECT_TRUE(sameBits(inLeft, expectLeft)) << "in place, count " << count;
                EXPECT_TRUE(sameBits(inRight, expectRight)) << "in place, count " << count;
            }
    }
    setRandomState(saved);
}

// The copying forms against the plain generator, with the buffers as the
// driver hands them over: apart, in place, crossed (each output the other
// channel's input) and one input for both channels; the copies hold the
// input as it was, the outputs input plus noise, the state as after the
// plain draws.
TEST(RandomStereo, EveryCopyingFormKeepsTheInputAndAddsThePlainGeneratorsValues) {
    using CopyingNoise = decltype(&copyAndAddRandomUniformStereoSse2);
    struct Form {
        const char* name;
        CopyingNoise run;
        bool available;
    };
    // Gives the public routine the shape of the single paths: the state goes in through
    // setRandomState and comes back from randomState. The lambda must capture nothing, or it would
    // not convert to the plain function pointer in Form.
    auto chosen = [](uint32_t state, const float* inLeft, const float* inRight, float* copyLeft,
                     float* copyRight, float* outLeft, float* outRight, int count, float lo,
                     float hi) {
        setRandomState(state);
        copyAndAddRandomUniformStereo(inLeft, inRight, copyLeft, copyRight, outLeft, outRight,
                                      count, lo, hi);
        return randomState();
    };
    const Form forms[] = {{"SSE2", copyAndAddRandomUniformStereoSse2, true},
                          {"AVX2", copyAndAddRandomUniformStereoAvx2, avx2PathAvailable()},
                          {"chosen", chosen, true}};
    // The failure messages print these as numbers, from 0 for kApart to 3 for kOneInput.
    enum class Buffers { kApart, kInPlace, kCrossed, kOneInput };
    const Buffers arrangements[] = {Buffers::kApart, Buffers::kInPlace, Buffers::kCrossed,
                                    Buffers::kOneInput};
    const uint32_t saved = randomState();
    const int counts[] = {0,  1,  2,  3,  4,  5,   7,   8,   9,   15,  16,  17,  23,
                          31, 32, 33, 44, 45, 127, 128, 129, 511, 512, 513, 999, 1000};
    for (const Form& form : forms) {
        if (!form.available) {
            std::printf("[ SKIPPED  ] the %s form: not on this processor or build\n", form.name);
            continue;
        }
        SCOPED_TRACE(form.name);
        for (Buffers buffers : arrangements)
            for (int count : counts) {
                // The start moves with the count, so the low half wraps at once: count 0 starts
                // from 0x8000ffff and count 1 from 0x80010000.
                const uint32_t start = 0x8000ffffu + (uint32_t)count;
                std::vector<float> a((size_t)count), b((size_t)count);
                for (int j = 0; j < count; ++j) {
                    a[(size_t)j] = 0.01f * (float)j - 0.3f;
                    b[(size_t)j] = -0.02f * (float)j + 0.1f;
                }
                // Taken before the run, because the in-place and crossed arrangements write their
                // outputs over a and b.
                const std::vector<float> cleanA = a, cleanB = b;
                const bool oneInput = buffers == Buffers::kOneInput;
                // With one input the right channel also reads a, so its expected copy and output
                // come from cleanA. Its noise still differs from the left's, as each channel has
                // its own draws.
                const std::vector<float>& cleanRight = oneInput ? cleanA : cleanB;
                std::vector<float> expectLeft((size_t)count), expectRight((size_t)count);
                setRandomState(start);
                for (size_t j = 0; j < (size_t)count; ++j) {
                    expectLeft[j] = cleanA[j] + randomUniform(-3.0f, 1000.0f);
                    expectRight[j] = cleanRight[j] + randomUniform(-3.0f, 1000.0f);
                }
                const uint32_t expectedState = randomState();

                std::vector<float> copyLeft((size_t)count), copyRight((size_t)count);
                std::vector<float> outA((size_t)count), outB((size_t)count);
                const float* inLeft = a.data();
                const float* inRight = oneInput ? a.data() : b.data();
                // Separate outputs are the default and serve both kApart and kOneInput; the two
                // lines below redirect them for the other arrangements.
                float* outLeft = outA.data();
                float* outRight = outB.data();
                if (buffers == Buffers::kInPlace) outLeft = a.data(), outRight = b.data();
                // Here the left output lies over the right input and the other way round. A form
                // must therefore load both channels of a frame before it stores either, or the
                // second channel would read noise already added to the first.
                if (buffers == Buffers::kCrossed) outLeft = b.data(), outRight = a.data();
                const uint32_t end =
                    form.run(start, inLeft, inRight, copyLeft.data(), copyRight.data(), outLeft,
                             outRight, count, -3.0f, 1000.0f);
                const std::string where = "arrangement " + std::to_string((int)buffers) +
                                          ", count " + std::to_string(count);
                EXPECT_EQ(end, expectedState) << where;
                // The copies must hold the samples from before the noise, even where the output
                // replaces the input.
                EXPECT_TRUE(sameBits(copyLeft, cleanA)) << where;
                EXPECT_TRUE(sameBits(copyRight, cleanRight)) << where;
                // The outputs are read through the pointers because they may lie in a or b instead
                // of outA and outB. For count 0 both ends of each range are equal, which gives
                // empty vectors.
                std::vector<float> left(outLeft, outLeft + count),
                    right(outRight, outRight + count);
                EXPECT_TRUE(sameBits(left, expectLeft)) << where;
                EXPECT_TRUE(sameBits(right, expectRight)) << where;
            }
    }
    setRandomState(saved);
}

}  // namespace
