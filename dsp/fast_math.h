// Fast approximations shared by the designer, the kernels, the distortion
// stage and the editor, and the conversions that keep float-to-integer casts
// defined for every input.
#pragma once

#include <cstdint>
#include <cstring>

// e^x as 2^(1.4408·x) with the mantissa built by a quadratic: exactly 1 at
// x = 0, about 2.7577596 at x = 1. Meant for -10 <= x <= 8; outside the
// exponent range it saturates to 0 or infinity, NaN gives NaN.
float fastExp(double x);

// Sine through a signed 32-bit phase. Inside (-pi, pi) close to sin x; for
// |x| >= pi the phase saturates at -2^31 and the result is the constant
// 0.00018912606 (the polynomial at -pi), which the AM modulator relies on.
float fastSin(float x);

// The same polynomial at x + pi/2, folded back into [-pi, pi) by 32-bit
// wrap-around. For |x| >= pi it answers -0.99999988.
float fastCos(float x);

// Branch-free clamp: x limited to [lo, hi] for lo <= hi.
float clampRange(float x, float lo, float hi);

// Absolute value by clearing the sign bit.
inline float absBits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= 0x7fffffffu;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// Truncation toward zero into a 32-bit integer, saturating at the ends of
// the range; NaN gives 0.
inline int32_t truncToInt(float x) {
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x > -2147483648.0f) return (int32_t)x;
    if (x == -2147483648.0f) return INT32_MIN;
    return x < 0 ? INT32_MIN : 0;
}

inline int32_t truncToInt(double x) {
    if (x >= 2147483648.0) return INT32_MAX;
    if (x > -2147483649.0) return (int32_t)x;
    return x < 0 ? INT32_MIN : 0;
}
