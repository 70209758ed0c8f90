#include "dsp/fast_math.h"

#include <cmath>

float fastExp(double x) {
    if (std::isnan(x)) return NAN;
    double y = x * (double)1.4408f;
    // Keep n + 1023 inside the double exponent field: 2^-1022 rounds to 0
    // and 2^1023 to infinity in single precision.
    if (y < -1022.0) y = -1022.0;
    if (y > 1023.5) y = 1023.5;
    int32_t n = y >= 0 ? (int32_t)y : (int32_t)(y + 1023.0) - 1023;
    double t = y - (double)(n - 1);  // in [1, 2)
    uint64_t tBits;
    std::memcpy(&tBits, &t, sizeof tBits);
    uint32_t m = (uint32_t)(tBits >> 32) & 0xfffffu;  // top 20 mantissa bits
    uint32_t high = ((uint32_t)(n + 1023) << 20) + (m / 2048) * (m / 2048) + 3 * (m / 4);
    uint64_t bits = ((uint64_t)high << 32) | (tBits & 0xffffffffull);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return (float)result;
}

namespace {

// Float to a 32-bit phase the way the x86 conversion does it: truncation,
// and the most negative value for anything outside the range (NaN included).
int32_t phaseOf(float product) {
    if (product >= -2147483648.0f && product < 2147483648.0f) return (int32_t)product;
    return INT32_MIN;
}

float sinAtPhase(int32_t phase) {
    float z = (float)phase * 1.4629181e-9f;
    float a = z * z;
    return (((((-2.39e-8f * a + 2.7526e-6f) * a - 1.98409e-4f) * a + 0.008333332f) * a -
             0.16666667f) *
                a +
            1.0f) *
           z;
}

}  // namespace

float fastSin(float x) {
    return sinAtPhase(phaseOf(x * 683565248.0f));
}

float fastCos(float x) {
    uint32_t j = (uint32_t)phaseOf(x * -683565248.0f);
    return sinAtPhase((int32_t)(0x40000000u - j));
}

float clampRange(float x, float lo, float hi) {
    return (absBits(x - lo) - absBits(x - hi) + lo + hi) * 0.5f;
}
