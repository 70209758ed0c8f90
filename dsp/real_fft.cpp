/*
 * Turns real samples into their scaled spectrum inside the caller's array, in phases whose order
 * matters. The samples are first permuted into bit-reversed order, then adjacent pairs are
 * combined, then L-shaped stages of length 4, 8 and so on up to n merge the results. Each stage
 * builds on what the shorter ones left in the array, and the closing loop scales it.
 */
#include "dsp/real_fft.h"

#include <cmath>
#include <utility>

#include "dsp/fast_math.h"

namespace {

// j steps through the bit reversals of i by adding one at the top bit and carrying downwards: for
// n = 8 it goes 0, 4, 2, 6, 1, 5, 3. The loop must stop before i = n - 1, where j is all ones: k
// would reach 0 and the carry loop would never end.
void bitReverse(float* x, int n) {
    int j = 0;
    for (int i = 0; i < n - 1; ++i) {
        // Swapping only when i < j exchanges each pair once; a second swap would undo it.
        if (i < j) std::swap(x[i], x[j]);
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// The length-two butterflies of the first stage, over the index sets the
// split-radix decomposition leaves for them.
void lengthTwoButterflies(float* x, int n) {
    int i0 = 0;
    int step = 4;
    do {
        for (int i = i0; i < n - 1; i += step) {
            const float a = x[i];
            const float b = x[i + 1];
            x[i] = a + b;
            x[i + 1] = a - b;
        }
        // For n = 16 the first round takes pairs at 0, 4, 8 and 12, the second only 6; those at 2,
        // 10 and 14 are left to the length 4 stage.
        step = 2 * step;
        i0 = step - 2;
        step = 2 * step;
    } while (i0 < n - 1);
}

// The twiddle-free butterflies of one L-shaped stage: angle 0 and, from
// quarter length 2 on, angle π/4.
void plainLButterflies(float* x, int n, int n2, float sqrt2) {
    const int n4 = n2 / 4;
    const int n8 = n2 / 8;
    int i1 = 0;
    int step = 2 * n2;
    do {
        for (int i = i1; i < n; i += step) {
            int i2 = i + n4;
            int i3 = i2 + n4;
            int i4 = i3 + n4;
            float u1 = x[i4] + x[i3];
            x[i4] = x[i4] - x[i3];
            x[i3] = x[i] - u1;
            x[i] = x[i] + u1;
            if (n4 != 1) {
                const int i0 = i + n8;
                i2 += n8;
                i3 += n8;
                i4 += n8;
                u1 = (x[i3] + x[i4]) / sqrt2;
                const float u2 = (x[i3] - x[i4]) / sqrt2;
                // Both lines need the old x[i2], and the next one the old x[i0], so this order of
                // stores matters.
                x[i4] = x[i2] - u1;
                x[i3] = -x[i2] - u1;
                x[i2] = x[i0] - u2;
                x[i0] = x[i0] + u2;
            }
        }
        step = 2 * step;
        i1 = step - n2;
        step = 2 * step;
    } while (i1 < n);
}

// The butterflies with twiddle factors of one L-shaped stage, one angle per j.
void twiddledLButterflies(float* x, int n, int n2) {
    const int n4 = n2 / 4;
    const int n8 = n2 / 8;
    const float e = 6.2831855f / (float)n2;
    float a = e;
    // Offset j - 1 and its mirror n4 - j + 1 are handled together, so j ends at n8; lengths 4 and
    // 8 skip the loop.
    for (int j = 2; j <= n8; ++j) {
        const float a3 = 3.0f * a;
        const float cc1 = fastCos(a);
        const float ss1 = fastSin(a);
        const float cc3 = fastCos(a3);
        const float ss3 = fastSin(a3);
        a = (float)j * e;  // the angle of the next j
        int start = 0;
        int step = 2 * n2;
        do {
            for (int i = start; i < n; i += step) {
                const int i1 = i + j - 1;
                const int i2 = i1 + n4;
                const int i3 = i2 + n4;
                const int i4 = i3 + n4;
                const int i5 = i + n4 - j + 1;
                const int i6 = i5 + n4;
                const int i7 = i6 + n4;
                const int i8 = i7 + n4;
                const float u1 = x[i3] * cc1 + x[i7] * ss1;
                const float u2 = x[i7] * cc1 - x[i3] * ss1;
                float u3 = x[i4] * cc3 + x[i8] * ss3;
                float u4 = x[i8] * cc3 - x[i4] * ss3;
                const float u5 = u1 + u3;
                const float u6 = u2 + u4;
                u3 = u1 - u3;
                u4 = u2 - u4;
                const float x1 = x[i1], x2 = x[i2], x5 = x[i5], x6 = x[i6];
                x[i8] = x6 + u6;
                x[i3] = u6 - x6;
                x[i4] = x2 - u3;
                x[i7] = -x2 - u3;
                x[i6] = x1 - u5;
                x[i1] = x1 + u5;
                x[i2] = x5 + u4;
                x[i5] = x5 - u4;
            }
            step = 2 * step;
            start = step - n2;
            step = 2 * step;
        } while (start < n);
    }
}

}  // namespace

void realFft(float* x, int n) {
    if (!x || n < 2 || (n & (n - 1)) != 0) return;
    const float sqrt2 = std::sqrt(2.0f);
    bitReverse(x, n);
    lengthTwoButterflies(x, n);
    int n2 = 2;
    // For n = 8 the stages are 4 and 8; n = 2 needs none.
    for (int k = n; k > 2; k /= 2) {
        n2 = 2 * n2;
        plainLButterflies(x, n, n2, sqrt2);
        twiddledLButterflies(x, n, n2);
    }
    const float scale = (float)n;
    for (int i = 0; i < n; ++i) x[i] = x[i] / scale;
}
