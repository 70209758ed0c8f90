// The diffusers where their four-sample passes meet the end of the ring: a
// tap whose four slots wrap around it, and the write index itself passing
// it. Kernel and stereo form, started just before each such place, must give
// the bits of the one-sample loop written out below.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/delay.h"
#include "dsp/filter_design.h"
#include "tests/dsp/delay_mod_support.h"
#include "tests/dsp/response_helpers.h"

namespace {

using delay_mod_test::plainDiffuser;
using filter_test::copyOf;
using filter_test::sameBits;
using filter_test::whiteNoise;
using filter_test::zeroedRecord;

TEST(DiffuserWrap, PassesThatMeetTheRingsEndMatchTheOneSampleLoop) {
    for (int code : {kTypeCodeDiffuser32x, kTypeCodeDiffuser8x}) {
        // A record with signal in its whole line, so that every read counts.
        auto base = zeroedRecord();
        designFilter(44100, code, 0.37f, 0.8f, base.get());
        std::vector<float> fill = whiteNoise(32768, 0.5f, 7);
        for (int i = 0; i < 32768; ++i) base->w[kDiffuserWordDelayLine + i] = fill[(size_t)i];
        int n = (int)base->w[kDiffuserWordTapCount];

        // Just before every group start whose reads wrap, and before the
        // write index wraps itself.
        std::vector<int> starts = {32760, 32767, 0};
        for (int i = 0; i < n; ++i) {
            int t = (int)base->w[kDiffuserWordTapDelays + i];
            if (t & 3) starts.push_back((t & ~3) - 7);
        }
        for (int start : starts) {
            for (int offset = 0; offset < 4; ++offset) {
                auto plainLeft = copyOf(*base), plainRight = copyOf(*base);
                plainLeft->w[kDiffuserWordWritePos] = (float)((start + offset) & 32767);
                plainRight->w[kDiffuserWordWritePos] = plainLeft->w[kDiffuserWordWritePos];
                plainRight->w[kDiffuserWordFeedbackMemory] = 0.25f;
                auto mono = copyOf(*plainLeft);
                auto left = copyOf(*plainLeft), right = copyOf(*plainRight);

                std::vector<float> l = whiteNoise(45, 0.5f, (uint32_t)(start + 1));
                std::vector<float> r = whiteNoise(45, 0.5f, (uint32_t)(start + 2));
                std::vector<float> expectL = l, expectR = r, monoOut = l;
                plainDiffuser(expectL.data(), 45, plainLeft.get());
                plainDiffuser(expectR.data(), 45, plainRight.get());
                diffuserKernel(monoOut.data(), 45, mono.get());
                diffuserStereoKernel(l.data(), r.data(), 45, left.get(), right.get());

                SCOPED_TRACE(testing::Message() << "code " << code << " from " << start + offset);
                EXPECT_TRUE(sameBits(monoOut.data(), expectL.data(), 45));
                EXPECT_TRUE(sameBits(mono->w, plainLeft->w, kFilterStateWords));
                EXPECT_TRUE(sameBits(l.data(), expectL.data(), 45));
                EXPECT_TRUE(sameBits(r.data(), expectR.data(), 45));
                EXPECT_TRUE(sameBits(left->w, plainLeft->w, kFilterStateWords));
                EXPECT_TRUE(sameBits(right->w, plainRight->w, kFilterStateWords));
            }
        }
    }
}

}  // namespace
