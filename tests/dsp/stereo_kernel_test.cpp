// The stereo forms against their kernels: for every filter type whose
// kernel has one, running both channels in one pass must give exactly the
// output and the records of the kernel run on the left channel and then on
// the right, whatever the two records hold.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "tests/dsp/response_helpers.h"

namespace {

using filter_test::copyOf;
using filter_test::sameBits;
using filter_test::whiteNoise;
using filter_test::zeroedRecord;

// The signals a block may carry: noise at two levels, silence (where only
// the kernels' offsets keep the memories from denormals), a level far
// beyond full scale, and noise with a NaN in one channel only, which must
// not reach the other.
enum class Signal { kNoise, kLoudNoise, kSilence, kHuge, kNaNLeft };

std::vector<float> signalOf(Signal kind, int n, uint32_t seed, bool left) {
    switch (kind) {
        case Signal::kNoise:
            return whiteNoise((size_t)n, 0.5f, seed);
        case Signal::kLoudNoise:
            return whiteNoise((size_t)n, 8.0f, seed);
        case Signal::kSilence:
            return std::vector<float>((size_t)n, 0.0f);
        case Signal::kHuge:
            return whiteNoise((size_t)n, 1e30f, seed);
        case Signal::kNaNLeft: {
            auto x = whiteNoise((size_t)n, 0.5f, seed);
            if (left && n > 0) x[(size_t)(n / 2)] = std::numeric_limits<float>::quiet_NaN();
            return x;
        }
    }
    return {};
}

// Random settings per channel, redesigns between blocks, random block
// lengths around the kernels' four-sample passes.
void expectStereoMatchesKernel(int code, uint32_t seed) {
    static constexpr int kRates[] = {22050, 44100, 48000, 96000};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> blockLength(0, 700);
    auto setting = [&] {
        float u = unit(rng);
        return u < 0.1f ? 0.0f : u > 0.9f ? 1.0f : unit(rng);
    };
    for (int round = 0; round < 8; ++round) {
        int rate = kRates[rng() % 4];
        auto left = zeroedRecord(), right = zeroedRecord();
        float c = setting(), r = setting();
        FilterKernel kernel = designFilter(rate, code, c, r, left.get());
        // Half the rounds give the right channel a design of its own, so
        // the two lanes run different coefficients.
        bool sameDesign = round % 2 == 0;
        designFilter(rate, code, sameDesign ? c : setting(), sameDesign ? r : setting(),
                     right.get());
        FilterStereoKernel stereo = stereoKernelOf(kernel);
        ASSERT_NE(stereo, nullptr);
        auto plainLeft = copyOf(*left), plainRight = copyOf(*right);
        for (int block = 0; block < 8; ++block) {
            if (block % 3 == 2) {
                float cl = setting(), rl = setting(), cr = setting(), rr = setting();
                designFilter(rate, code, cl, rl, left.get());
                designFilter(rate, code, cl, rl, plainLeft.get());
                designFilter(rate, code, cr, rr, right.get());
                designFilter(rate, code, cr, rr, plainRight.get());
            }
            int n = block == 0 ? (int)(rng() % 9) : blockLength(rng);
            Signal kind = (Signal)(rng() % 5);
            std::vector<float> l = signalOf(kind, n, (uint32_t)rng(), true);
            std::vector<float> rr = signalOf(kind, n, (uint32_t)rng(), false);
            std::vector<float> expectL = l, expectR = rr;
            stereo(l.data(), rr.data(), n, left.get(), right.get());
            kernel(expectL.data(), n, plainLeft.get());
            kernel(expectR.data(), n, plainRight.get());
            std::string where = "code " + std::to_string(code) + " round " + std::to_string(round) +
                                " block " + std::to_string(block) + " count " + std::to_string(n);
            ASSERT_TRUE(sameBits(l.data(), expectL.data(), l.size())) << "left, " << where;
            ASSERT_TRUE(sameBits(rr.data(), expectR.data(), rr.size())) << "right, " << where;
            ASSERT_TRUE(sameBits(left->w, plainLeft->w, kFilterStateWords))
                << "left record, " << where;
            ASSERT_TRUE(sameBits(right->w, plainRight->w, kFilterStateWords))
                << "right record, " << where;
        }
    }
}

TEST(StereoKernels, GiveTheBitsOfTheKernelRunOnEachChannel) {
    for (int entry = 0; entry < kFilterTypeCount; ++entry) {
        auto probe = zeroedRecord();
        int code = filterTypeCodes[entry];
        FilterKernel kernel = designFilter(44100, code, 0.5f, 0.5f, probe.get());
        if (!stereoKernelOf(kernel)) continue;
        SCOPED_TRACE(filterTypeNames[entry]);
        expectStereoMatchesKernel(code, 1000u + (uint32_t)entry);
    }
}

// Counts at the edges of the stereo forms' passes: none, one, two and three
// frames (a pipeline of two sections is still filling or draining), odd
// lengths, the lengths of the driver's sub-blocks (44 and 45 at 44100 Hz)
// and of common host blocks. Each count runs twice in a row on the same
// records, so the memory a call leaves is the next call's start, and the
// two channels get designs of their own.
TEST(StereoKernels, GiveTheBitsOfTheKernelAtEveryBlockEdge) {
    static constexpr int kCounts[] = {0,   1,   2,   3,   4,   5,   7,   8,   9,   15,
                                      16,  17,  31,  44,  45,  63,  64,  65,  127, 128,
                                      129, 255, 256, 257, 511, 512, 513, 999, 1000};
    std::mt19937 rng(77u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int entry = 0; entry < kFilterTypeCount; ++entry) {
        int code = filterTypeCodes[entry];
        auto left = zeroedRecord(), right = zeroedRecord();
        FilterKernel kernel = designFilter(48000, code, unit(rng), unit(rng), left.get());
        designFilter(48000, code, unit(rng), unit(rng), right.get());
        FilterStereoKernel stereo = stereoKernelOf(kernel);
        if (!stereo) continue;
        SCOPED_TRACE(filterTypeNames[entry]);
        auto plainLeft = copyOf(*left), plainRight = copyOf(*right);
        for (int n : kCounts) {
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<float> l = whiteNoise((size_t)n, 0.5f, (uint32_t)rng());
                std::vector<float> r = whiteNoise((size_t)n, 0.5f, (uint32_t)rng());
                std::vector<float> expectL = l, expectR = r;
                stereo(l.data(), r.data(), n, left.get(), right.get());
                kernel(expectL.data(), n, plainLeft.get());
                kernel(expectR.data(), n, plainRight.get());
                ASSERT_TRUE(sameBits(l.data(), expectL.data(), l.size())) << "left, count " << n;
                ASSERT_TRUE(sameBits(r.data(), expectR.data(), r.size())) << "right, count " << n;
                ASSERT_TRUE(sameBits(left->w, plainLeft->w, kFilterStateWords))
                    << "left record, count " << n;
                ASSERT_TRUE(sameBits(right->w, plainRight->w, kFilterStateWords))
                    << "right record, count " << n;
            }
        }
    }
}

// A stereo form is looked up by the kernel: types that share a kernel share
// it, the pass-through has one, and a routine no family knows has none.
TEST(StereoKernels, AreFoundByTheirKernel) {
    auto a = zeroedRecord(), b = zeroedRecord();
    EXPECT_EQ(stereoKernelOf(designFilter(44100, 0, 0.5f, 0.5f, a.get())),
              stereoKernelOf(designFilter(44100, 1, 0.5f, 0.5f, b.get())));
    EXPECT_EQ(stereoKernelOf(passThroughKernel), passThroughStereoKernel);
    FilterKernel unknown = [](float*, int, FilterState*) {};
    EXPECT_EQ(stereoKernelOf(unknown), nullptr);
}

}  // namespace
