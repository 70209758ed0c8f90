#include "apps/render/fft.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

// e^(−2πik/n) for k < n/2, kept for the last size asked for: the demo
// transforms thousands of frames of one size.
const std::vector<std::complex<double>>& twiddles(size_t n) {
    static thread_local std::vector<std::complex<double>> table;
    if (table.size() != n / 2) {
        table.resize(n / 2);
        for (size_t k = 0; k < n / 2; ++k) {
            double angle = -2 * kPi * (double)k / (double)n;
            table[k] = {std::cos(angle), std::sin(angle)};
        }
    }
    return table;
}

}  // namespace

void fftInPlace(std::vector<std::complex<double>>& x) {
    size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    const std::vector<std::complex<double>>& w = twiddles(n);
    // The products written out in real arithmetic: std::complex's operator*
    // checks for infinities on every call.
    for (size_t length = 2; length <= n; length <<= 1) {
        size_t half = length / 2, stride = n / length;
        for (size_t start = 0; start < n; start += length)
            for (size_t k = 0; k < half; ++k) {
                std::complex<double>& a = x[start + k];
                std::complex<double>& b = x[start + k + half];
                const std::complex<double>& t = w[k * stride];
                double re = b.real() * t.real() - b.imag() * t.imag();
                double im = b.real() * t.imag() + b.imag() * t.real();
                b = {a.real() - re, a.imag() - im};
                a = {a.real() + re, a.imag() + im};
            }
    }
}
