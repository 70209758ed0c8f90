// The mix runs its formula for every value of Mix: at Mix 1 the dry term is
// 0 × dry, which is not nothing where dry is infinite or NaN.
#include <cmath>
#include <limits>

#include "driver_fixture.h"
#include "dsp/random.h"

namespace {

TEST_F(DriverTest, MixOneStillAddsZeroTimesTheDrySignal) {
    fx->engine().driver().distortion = std::make_unique<Distortion>();
    const float inf = std::numeric_limits<float>::infinity();
    StereoBuffer in = testSignal(64);
    in.left[5] = inf;
    in.right[9] = -inf;
    in.left[20] = std::numeric_limits<float>::quiet_NaN();

    setRandomState(12345u);
    StereoBuffer wet = in;
    for (size_t j = 0; j < 64; ++j) {
        wet.left[j] = in.left[j] + randomUniform(-0.00001f, 0.00001f);
        wet.right[j] = in.right[j] + randomUniform(-0.00001f, 0.00001f);
    }
    setRandomState(12345u);
    StereoBuffer out(64);
    fx->processReplacing(in.channels(), out.channels(), 64);

    for (size_t j = 0; j < 64; ++j) {
        float left = 1.0f * wet.left[j] + 0.0f * in.left[j];
        float right = 1.0f * wet.right[j] + 0.0f * in.right[j];
        ASSERT_EQ(std::memcmp(&out.left[j], &left, sizeof left), 0) << j;
        ASSERT_EQ(std::memcmp(&out.right[j], &right, sizeof right), 0) << j;
    }
    EXPECT_TRUE(std::isnan(out.left[5]));  // inf + 0 × inf, not inf
    EXPECT_TRUE(std::isnan(out.right[9]));
}

}  // namespace
