// The real FFT against a direct discrete Fourier transform.
#include "dsp/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// X_k = (1/n) Σ x_t e^(−2πi·k·t/n), in double precision.
void directDft(const std::vector<float>& x, int k, double& re, double& im) {
    const int n = (int)x.size();
    re = im = 0.0;
    for (int t = 0; t < n; ++t) {
        const double angle = -2.0 * 3.141592653589793 * (double)k * (double)t / (double)n;
        re += x[(size_t)t] * std::cos(angle);
        im += x[(size_t)t] * std::sin(angle);
    }
    // Dividing by n puts the scaling in the forward transform, as realFft does, so both sides
    // compare directly.
    re /= n;
    im /= n;
}

TEST(RealFft, MatchesTheDirectTransformOfRandomData) {
    // The fixed seed repeats the same data on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (int n : {2, 4, 8, 16, 32, 64, 512, 1024}) {
        std::vector<float> x((size_t)n);
        for (float& v : x) v = uniform(random);
        // realFft works in place, so the input is kept in x for the direct transform.
        std::vector<float> y = x;
        realFft(y.data(), n);
        double re, im;
        for (int k = 0; k <= n / 2; ++k) {
            directDft(x, k, re, im);
            // The fast cosine is good to about 2e-5 near ±1 radian and beyond.
            EXPECT_NEAR(y[(size_t)k], re, 2e-5) << "n " << n << " Re X_" << k;
            // Imaginary parts are stored backwards from the end: for n = 8, Re X_0 to X_4 fill
            // slots 0 to 4 and Im X_1 to X_3 slots 7, 6 and 5. X_0 and X_(n/2) are real for real
            // input and have no slot; k = 0 would index past the end.
            if (k >= 1 && k < n / 2) {
                EXPECT_NEAR(y[(size_t)(n - k)], im, 2e-5) << "n " << n << " Im X_" << k;
            }
        }
    }
}

TEST(RealFft, AUnitImpulseHasAFlatSpectrum) {
    std::vector<float> x(512, 0.0f);
    x[0] = 1.0f;
    realFft(x.data(), 512);
    // Only t = 0 contributes, with angle 0, so each real part is 1/512 and each imaginary part is
    // 0.
    for (int k = 0; k <= 256; ++k) EXPECT_FLOAT_EQ(x[(size_t)k], 1.0f / 512.0f) << k;
    for (int k = 257; k < 512; ++k) EXPECT_EQ(x[(size_t)k], 0.0f) << k;
}

TEST(RealFft, LengthsThatAreNoPowerOfTwoLeaveTheDataAlone) {
    std::vector<float> x = {1, 2, 3, 4, 5, 6};
    realFft(x.data(), 6);
    realFft(x.data(), 1);
    realFft(x.data(), 0);
    // The length is valid here, so the null pointer itself has to be caught before any access.
    realFft(nullptr, 8);
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
