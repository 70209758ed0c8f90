// Every recursive filter type at the corners and the middle of its settings,
// at every common sample rate, stays finite and bounded on loud white noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/filter_design.h"
#include "tests/dsp/filter_type_lists.h"
#include "tests/dsp/response_helpers.h"

namespace {

// Together with three cutoffs and three resonances, these rates make 45 runs for each filter type.
constexpr int kRates[] = {22050, 44100, 48000, 96000, 192000};
constexpr float kSettings[] = {0.0f, 0.5f, 1.0f};
constexpr int kSeconds = 5;
// The noise peaks at 0.5, so this allows a gain of 2000, about 66 dB: room for strong resonance,
// while a filter that runs away still crosses it.
constexpr float kLimit = 1000.0f;

// White noise at -6 dBFS, long enough for five seconds at the highest rate.
const std::vector<float>& noise() {
    // Built on the first call and then shared by all types and rates: 5 * 192000 = 960000 samples.
    // Lower rates use only the beginning of it.
    static const std::vector<float> samples =
        filter_test::whiteNoise((size_t)kSeconds * 192000, 0.5f, 2024);
    return samples;
}

class RecursiveFilterStability : public testing::TestWithParam<filter_test::NamedType> {};

TEST_P(RecursiveFilterStability, WhiteNoiseStaysFiniteAndBounded) {
    const int code = GetParam().code;
    std::vector<float> block(4096);
    for (int rate : kRates) {
        for (float cutoff : kSettings) {
            for (float resonance : kSettings) {
                // Each setting starts from a fresh record, so no memory carries over from the run
                // before.
                auto state = filter_test::zeroedRecord();
                FilterKernel kernel = designFilter(rate, code, cutoff, resonance, state.get());
                const int total = kSeconds * rate;
                float peak = 0.0f;
                for (int done = 0; done < total; done += (int)block.size()) {
                    // The last block is usually shorter: at 44100 Hz the total is 220500 samples,
                    // which is 53 full blocks and one of 3412.
                    int n = std::min((int)block.size(), total - done);
                    // The kernel works in place, so it gets a copy and the shared noise stays
                    // intact for later runs.
                    std::memcpy(block.data(), noise().data() + done, (size_t)n * sizeof(float));
                    kernel(block.data(), n, state.get());
                    for (int i = 0; i < n; ++i) {
                        float y = std::fabs(block[(size_t)i]);
                        // Written so that NaN fails as well.
                        if (!(y <= kLimit)) {
                            // FAIL returns from the test body, so the first bad sample ends the
                            // test for this type and its remaining settings are not run.
                            FAIL() << "output " << block[(size_t)i] << " at sample " << done + i
                                   << ", cutoff " << cutoff << " resonance " << resonance
                                   << " rate " << rate;
                        }
                        peak = std::max(peak, y);
                    }
                }
                // Stores the highest level of each passing setting in the test report, under a key
                // made of rate, cutoff and resonance.
                RecordProperty(std::to_string(rate) + " c" + std::to_string(cutoff) + " r" +
                                   std::to_string(resonance),
                               std::to_string(peak));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, RecursiveFilterStability,
                         testing::ValuesIn(filter_test::recursiveFilterTypes()),
                         [](const testing::TestParamInfo<filter_test::NamedType>& typeInfo) {
                             // Test names may not contain spaces or hyphens, so only letters and
                             // digits are kept: "LP 30dB" becomes "LP30dB". Two types whose names
                             // differ only in the dropped characters would clash.
                             std::string name;
                             for (const char* p = typeInfo.param.name; *p; ++p)
                                 if (std::isalnum((unsigned char)*p)) name += *p;
                             return name;
                         });

}  // namespace
