// Proves a kernel bit-identical to a plain reference loop: both run on two
// copies of one record over random settings, random block lengths (0..1000)
// and random signals, with redesigns in between, and every output sample
// and every word of the record must agree exactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "dsp/filter_design.h"
#include "tests/dsp/response_helpers.h"

namespace filter_test {

inline void expectKernelMatchesReference(int code, FilterKernel reference, uint32_t seed) {
    static constexpr int kRates[] = {22050, 44100, 48000, 96000, 192000};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> blockLength(0, 1000);
    std::uniform_int_distribution<int> rateIndex(0, 4);
    // Mostly random settings, with the ends of the ranges mixed in.
    auto setting = [&] {
        float u = unit(rng);
        return u < 0.1f ? 0.0f : u > 0.9f ? 1.0f : unit(rng);
    };
    for (int round = 0; round < 12; ++round) {
        int rate = kRates[rateIndex(rng)];
        auto fast = zeroedRecord();
        FilterKernel kernel = designFilter(rate, code, setting(), setting(), fast.get());
        auto plain = copyOf(*fast);
        for (int block = 0; block < 10; ++block) {
            if (block % 4 == 3) {
                float c = setting(), r = setting();
                kernel = designFilter(rate, code, c, r, fast.get());
                designFilter(rate, code, c, r, plain.get());
            }
            float amplitude = unit(rng) < 0.2f ? 8.0f : 0.5f;
            int n = blockLength(rng);
            std::vector<float> a = whiteNoise((size_t)n, amplitude, (uint32_t)rng());
            std::vector<float> b = a;
            kernel(a.data(), n, fast.get());
            reference(b.data(), n, plain.get());
            ASSERT_TRUE(sameBits(a.data(), b.data(), a.size()))
                << "code " << code << " round " << round << " block " << block << " count " << n;
            ASSERT_TRUE(sameBits(fast->w, plain->w, kFilterStateWords))
                << "record differs: code " << code << " round " << round << " block " << block;
        }
    }
}

}  // namespace filter_test
