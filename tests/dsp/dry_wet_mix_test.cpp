// Every form of the dry/wet mix against the plain one, and the plain one
// against the formula: counts around every form's passes, Mix 0, 1 and in
// between, and NaN, infinities, zeros and denormals in both signals.
#include "dsp/dry_wet_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/vector_paths.h"

namespace {

// Comparing bytes lets a NaN match the same NaN and tells -0 from +0, neither of which == does.
// The empty case is split off because data() may then be null, which memcmp must not be given.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Signal values with the specials at places that move against the vector
// passes from one channel to the other.
std::vector<float> signal(int count, int seed) {
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -0.0f,
                              0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              -1e-40f,
                              std::numeric_limits<float>::max()};
    std::vector<float> values((size_t)count);
    for (int j = 0; j < count; ++j) {
        // Since 7 and 13 share no factor, every 13th sample is a special, and from one to the next
        // the table index moves by 7 modulo 8, so 104 samples show all eight. Seed 0 puts NaN at j
        // = 0 and, with k = 91, the largest float at j = 13.
        const int k = j * 7 + seed;
        values[(size_t)j] = k % 13 == 0 ? specials[(size_t)(k / 13) % 8]
                                        : 0.37f * std::sin(0.01f * (float)k) + 1e-6f;
    }
    return values;
}

TEST(DryWetMix, EveryFormGivesThePlainFormsBits) {
    using Mix = decltype(&mixWithDryPlain);
    struct Form {
        const char* name;
        Mix run;
        bool available;
    };
    // The AVX2 form may be called only where the processor has those instructions, so its flag is
    // asked at run time. The other two are run unconditionally.
    const Form forms[] = {{"SSE2", mixWithDrySse2, true},
                          {"AVX2", mixWithDryAvx2, avx2PathAvailable()},
                          {"chosen", mixWithDryStereo, true}};
    for (const Form& form : forms)
        if (!form.available)
            std::printf("[ SKIPPED  ] the %s form: not on this processor or build\n", form.name);

    // The counts sit on and beside multiples of 4, 8, 16 and larger powers of two, where a vector
    // pass hands over to its tail. 0 must leave empty buffers alone.
    const int counts[] = {0,   1,   2,   3,   4,   5,   7,   8,   9,   11,  12,
                          15,  16,  17,  31,  32,  33,  44,  45,  63,  64,  65,
                          127, 128, 129, 255, 256, 257, 511, 512, 513, 999, 1000};
    // Mix 0 still multiplies the wet signal: an infinity there becomes NaN, so a form that skipped
    // the wet term would fail. At 1e-30 the dry share rounds to 1 while the wet term stays in the
    // sum.
    const float mixes[] = {0.0f, 1.0f, 0.25f, 0.7f, 1e-30f};
    for (int count : counts)
        for (float mix : mixes) {
            const float dryShare = 1.0f - mix;
            // These seeds put the first specials at samples 0, 7, 3 and 4, repeating every 13, so
            // a special in the wet signal always meets an ordinary value in the dry one.
            const std::vector<float> wetLeft = signal(count, 0), wetRight = signal(count, 3),
                                     dryLeft = signal(count, 5), dryRight = signal(count, 11);

            // The plain form is the formula, sample by sample.
            std::vector<float> expectLeft = wetLeft, expectRight = wetRight;
            for (size_t j = 0; j < (size_t)count; ++j) {
                expectLeft[j] = mix * wetLeft[j] + dryShare * dryLeft[j];
                expectRight[j] = mix * wetRight[j] + dryShare * dryRight[j];
            }
            std::vector<float> left = wetLeft, right = wetRight;
            mixWithDryPlain(left.data(), right.data(), dryLeft.data(), dryRight.data(), count, mix,
                            dryShare);
            ASSERT_TRUE(sameBits(left, expectLeft)) << "plain, count " << count << " mix " << mix;
            ASSERT_TRUE(sameBits(right, expectRight)) << "plain, count " << count << " mix " << mix;

            for (const Form& form : forms) {
                if (!form.available) continue;
                // The forms mix in place, so each needs a fresh copy of the wet signal.
                left = wetLeft;
                right = wetRight;
                form.run(left.data(), right.data(), dryLeft.data(), dryRight.data(), count, mix,
                         dryShare);
                EXPECT_TRUE(sameBits(left, expectLeft))
                    << form.name << ", count " << count << " mix " << mix;
                EXPECT_TRUE(sameBits(right, expectRight))
                    << form.name << ", count " << count << " mix " << mix;
            }
        }
}

// Unaligned stretches, with guard samples on both sides that no form may
// write.
TEST(DryWetMix, EveryFormWritesOnlyItsStretches) {
    // 37 is 4 * 9 + 1 and 8 * 4 + 5, so passes of four or eight both leave a tail.
    const int count = 37;
    for (auto run : {mixWithDryPlain, mixWithDrySse2, mixWithDryStereo}) {
        std::vector<float> left(count + 3, 9.0f), right(count + 3, 9.0f);
        const std::vector<float> dry(count + 3, 0.5f);
        // The four pointers start at offsets 1, 2, 1 and 3, so they cannot all be aligned to 16
        // bytes. The written samples become 0.5 * 9 + 0.5 * 0.5 = 4.75.
        run(left.data() + 1, right.data() + 2, dry.data() + 1, dry.data() + 3, count, 0.5f, 0.5f);
        EXPECT_EQ(left[0], 9.0f);
        EXPECT_EQ(left[count], 4.75f);
        EXPECT_EQ(left[count + 1], 9.0f);
        EXPECT_EQ(right[1], 9.0f);
        EXPECT_EQ(right[2], 4.75f);
        EXPECT_EQ(right[count + 2], 9.0f);
    }
}

}  // namespace
