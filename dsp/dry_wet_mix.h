// The dry/wet mix of both channels: wet[j] = mix·wet[j] + dryShare·dry[j],
// the two products and then their sum, each rounded to single precision as
// the plain expression rounds it. Every form below gives the same bits.
#pragma once

// Sample by sample, left then right: the form for wet stretches that share
// memory, and the reference for the vector forms.
void mixWithDryPlain(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                     int count, float mix, float dryShare);

// Four samples per pass in SSE2 lanes.
void mixWithDrySse2(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                    int count, float mix, float dryShare);

// Eight samples per pass. Only where avx2PathAvailable() (vector_paths.h);
// elsewhere the SSE2 form.
void mixWithDryAvx2(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                    int count, float mix, float dryShare);

// The widest form the processor runs (chosen once). The wet stretches must
// not share memory with each other or with the dry ones.
void mixWithDryStereo(float* wetLeft, float* wetRight, const float* dryLeft, const float* dryRight,
                      int count, float mix, float dryShare);
