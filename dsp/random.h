// The process-wide pseudo-random generator. One state is shared by every
// effect instance in the process; concurrent callers can only disturb the
// sequence, never corrupt memory (the state is a relaxed atomic).
#pragma once

#include <cstdint>

// Advances the generator and answers a value from lo to about
// lo + 1.00073 * (hi - lo): the scale is 2.33e-10, not 2^-32.
float randomUniform(float lo, float hi);

// Fills out[0..count) with consecutive randomUniform(lo, hi) values,
// loading and storing the shared state once.
void randomUniformFill(float* out, int count, float lo, float hi);

// Adds consecutive randomUniform(lo, hi) values to two channels, drawn
// alternately frame by frame: outLeft[j] = inLeft[j] + value 2j and
// outRight[j] = inRight[j] + value 2j + 1. The same values and the same
// final state as 2·count calls of randomUniform; four frames per pass, the
// generator stepped in SSE lanes (eight in AVX2 lanes where the processor
// has them). An output may be its own input; no other overlap is allowed.
void addRandomUniformStereo(const float* inLeft, const float* inRight, float* outLeft,
                            float* outRight, int count, float lo, float hi);

// addRandomUniformStereo that also copies the inputs to copyLeft and
// copyRight in the same pass. Any two of the six stretches are either the
// same stretch or apart, the outputs apart from each other and the copies
// apart from everything; an output may be either input (each group of
// frames is read whole before any of it is written).
void copyAndAddRandomUniformStereo(const float* inLeft, const float* inRight, float* copyLeft,
                                   float* copyRight, float* outLeft, float* outRight, int count,
                                   float lo, float hi);

// For tests: the generator's state (22222 when the process starts).
uint32_t randomState();
void setRandomState(uint32_t state);
