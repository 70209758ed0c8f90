// The recursive filters give the same bits on every build: designs use the
// library functions in double precision and round once, and the arithmetic is
// single precision without contraction. The fingerprints below were taken on
// the Linux build and hold on the Windows build as well; a change in them
// means the output changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "dsp/filter_design.h"
#include "tests/dsp/filter_type_lists.h"
#include "tests/dsp/response_helpers.h"

namespace {

struct Fingerprint {
    int code;
    uint64_t hash;
};

// FNV-1a over the record's first 64 words and the output of 2000 samples of
// noise, for 27 settings (3 rates × 3 cutoffs × 3 resonances).
uint64_t fingerprintOf(int code) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int rate : {22050, 44100, 96000}) {
        for (float cutoff : {0.0f, 0.37f, 1.0f}) {
            for (float resonance : {0.0f, 0.61f, 1.0f}) {
                filter_test::Designed d = filter_test::design(code, cutoff, resonance, rate);
                // A fixed linear congruential sequence, so that nothing but
                // the filter depends on the platform's libraries.
                std::vector<float> samples(2000);
                uint32_t seed = 7;
                for (float& x : samples) {
                    seed = seed * 1664525u + 1013904223u;
                    x = (float)(seed >> 8) * (1.0f / 16777216.0f) - 0.5f;
                }
                d.run(samples);
                for (int i = 0; i < 64; ++i) mix(d.state->w[i]);
                for (float y : samples) mix(y);
            }
        }
    }
    return hash;
}

constexpr Fingerprint kFingerprints[] = {
    {0, 0xe84a01f3b16dcedeull},   // "LP 30dB"
    {1, 0xd6ed4117ce740c02ull},   // "HP 30dB"
    {2, 0x4e4aa8276d2e2ca9ull},   // "BP 15dB"
    {3, 0x2c96b1cef975e862ull},   // "BR"
    {4, 0x254a9fdeba98fef8ull},   // "EQ Peak 1"
    {6, 0x8fd2c47280f24932ull},   // "EQ Low shelf"
    {7, 0xcdc8621cc9f7d0b3ull},   // "EQ Hi shelf"
    {8, 0x4a2afa3ce6cfdb83ull},   // "LP Fat"
    {10, 0xeac2c059195e3ef2ull},  // "LP Fat oct"
    {11, 0x3811218c76670469ull},  // "M-Shape"
    {12, 0x634163a0ce843b4dull},  // "EQ Peak 2"
    {15, 0xdbad676a64dfe9faull},  // "W-Shape"
    {16, 0x5bd683896c12c1a2ull},  // "EQ Loudness"
    {17, 0x904bed09d4c3dbe1ull},  // "VOC IEAOU 1"
    {18, 0xc992c85ac35d2fddull},  // "VOC A"
    {19, 0xfd6d424ab89750adull},  // "VOC U"
    {20, 0x87ede0a4f3c4a878ull},  // "VOC E"
    {21, 0x60f3226f5b35764aull},  // "VOC I"
    {22, 0x1e0035f9c7254f54ull},  // "VOC O"
    {23, 0x6e421e6b9bb60d66ull},  // "Phaser"
    {26, 0x46614ba0d68741d9ull},  // "LP Elliptic"
    {27, 0x6da337d380c06b50ull},  // "HP Elliptic"
    {28, 0x10e4c79d92c51247ull},  // "LP 12dB"
    {29, 0x81b1d73ccce3e83cull},  // "HP 12dB"
    {30, 0x6162285b1d0ee6b7ull},  // "BP 6dB"
    {42, 0x766958857838ed1dull},  // "LP Moog"
    {65, 0xe1a3ccceea8c0285ull},  // "Allpass"
    {66, 0xfcd357fab64aacefull},  // "EQ Block"
    {70, 0xa87b4bbe360ce90bull},  // "VOC IEAOU 2"
    {80, 0xb76442690b3c386eull},  // "LP Analog"
    {81, 0x1aee996fe70172cdull},  // "HP Analog"
    {82, 0x6795a07832e79f89ull},  // "BP Analog"
    {83, 0x567a894b75b88833ull},  // "BR Analog"
};

TEST(RecursiveFilterDeterminism, OutputBitsAreTheSameOnEveryBuild) {
    ASSERT_EQ(std::size(kFingerprints), filter_test::recursiveFilterTypes().size());
    for (const Fingerprint& f : kFingerprints)
        EXPECT_EQ(fingerprintOf(f.code), f.hash) << "code " << f.code;
}

}  // namespace
