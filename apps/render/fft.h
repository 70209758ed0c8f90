// The radix-2 FFT the demo's spectrum and spectrogram are measured with.
#pragma once

#include <complex>
#include <vector>

// In place, forward (e^−iωt); the size a power of two.
void fftInPlace(std::vector<std::complex<double>>& x);
