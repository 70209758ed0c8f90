// In-place FFT of real data, the transform behind the response curve.
#pragma once

// Split-radix real-valued FFT (Sorensen, Jones, Heideman and Burrus, 1987)
// of n samples, with the fast sine and cosine and a final division by n.
// n is a power of two, 2 or more; any other n leaves x as it is.
// Afterwards X_k = (1/n) Σ x_t e^(−2πi·k·t/n) is held as: x[0] = Re X_0,
// x[k] = Re X_k for k = 1 … n/2, and x[n − k] = Im X_k for k = 1 … n/2 − 1.
// Allocates nothing.
void realFft(float* x, int n);
