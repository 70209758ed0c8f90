#include "dsp/modulation.h"

#include <cmath>
#include <cstdint>

#include "dsp/fast_math.h"
#include "dsp/filter_recipes.h"

namespace {

constexpr uint32_t kRingMask = 32767;

// Truncation toward zero kept in float: values of 2^23 and more are whole
// already, so the conversion is only needed below that (and stays defined).
inline float truncFloat(float x) {
    return absBits(x) < 8388608.0f ? (float)(int32_t)x : x;
}

// The fractional part p - trunc(p): a phase kept in 0..1.
inline float wrapPhase(float p) { return p - truncFloat(p); }

// The library exponential, through double so every platform rounds alike.
inline float libraryExp(float x) { return (float)std::exp((double)x); }

// ---------------------------------------------------------------------------
// "AM"

void designAm(FilterState* s, float c, float q, int sr) {
    float* w = s->w;
    w[kAmWordIncrement] = libraryExp(-6.0f * (1.0f - c)) * 0.45f / (float)sr * 44100.0f * 0.5f;
    w[kAmWordDepth] = q;
    w[kWordStateClass] = 7.0f;
}

}  // namespace

void amKernel(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    float* w = state->w;
    const float increment = w[kAmWordIncrement], depth = w[kAmWordDepth];
    const float base = 1.0f - depth;  // the gain where the modulator is 0
    float phase = w[kAmWordPhase];
    for (int i = 0; i < count; ++i) {
        float m = fastSin(phase * 6.283185f);
        samples[i] = (m * depth + base) * (samples[i] + 0.000001f);
        phase = wrapPhase(phase + increment);
    }
    w[kAmWordPhase] = phase;
}

// ---------------------------------------------------------------------------
// FM

namespace {

// 16 values per period, by waveIndex. No menu entry selects table 3; it is
// flat, so a record holding that index keeps the delay still.
constexpr float kFmWaves[5][16] = {
    {0, 0.383f, 0.707f, 0.924f, 1, 0.924f, 0.707f, 0.383f, 0, -0.383f, -0.707f, -0.924f, -1,
     -0.924f, -0.707f, -0.383f},
    {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -1, -0.75f, -0.5f,
     -0.25f},
    {-0.4f, -0.5f, -0.6f, -0.7f, -0.8f, -0.9f, -1, -0.7f, -0.1f, 0.2f, 0.1f, 0, -0.1f, -0.2f,
     -0.3f, 0},
    {},
    {-0.7f, -0.4f, -0.1f, 0.2f, -0.1f, -0.4f, -0.7f, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Low-pass coefficient against cutoff: the deeper the swing, the darker the
// signal written into the line.
constexpr float kFmSmoothCoefs[5] = {0.9f, 0.3f, 0.07f, 0.045f, 0.02f};

// The swing scales with the modulator's period, so the pitch deviation does
// not depend on the modulator rate.
void designFm(FilterState* s, float c, float q, int sr, int waveIndex) {
    float* w = s->w;
    float increment = libraryExp(-6.0f * (1.0f - q)) * 0.45f / (float)sr * 44100.0f * 0.25f;
    w[kFmWordIncrement] = increment;
    float depth = c * c / increment * 10.0f;
    w[kFmWordDepth] = depth > 32752.0f ? 32752.0f : depth;
    float p = c * 3.999f;
    int32_t j = truncToInt(p);
    j = j < 0 ? 0 : (j > 3 ? 3 : j);
    float phi = p - (float)j;
    w[kFmWordSmoothCoef] = (1.0f - phi) * kFmSmoothCoefs[j] + phi * kFmSmoothCoefs[j + 1];
    w[kWordStateClass] = 8.0f;
    w[kFmWordWaveIndex] = (float)waveIndex;
}

void designFmSine(FilterState* s, float c, float q, int sr) { designFm(s, c, q, sr, 0); }
void designFmTri(FilterState* s, float c, float q, int sr) { designFm(s, c, q, sr, 1); }
void designFmSaw(FilterState* s, float c, float q, int sr) { designFm(s, c, q, sr, 2); }
void designFmSquare(FilterState* s, float c, float q, int sr) { designFm(s, c, q, sr, 4); }

}  // namespace

void fmKernel(float* samples, int count, FilterState* state) {
    float* w = state->w;
    const float depth = w[kFmWordDepth];
    if (count > 0) {
        const float increment = w[kFmWordIncrement], f = w[kFmWordSmoothCoef];
        const float prevDepth = w[kFmWordPrevDepth];
        int32_t waveIndex = truncToInt(w[kFmWordWaveIndex]);
        const float* wave = kFmWaves[waveIndex < 0 ? 0 : (waveIndex > 4 ? 4 : waveIndex)];
        float* line = w + kFmWordDelayLine;
        uint32_t wp = (uint32_t)truncToInt(w[kFmWordWritePos]) & kRingMask;
        float phase = w[kFmWordPhase];
        float low = w[kFmWordLow], band = w[kFmWordBand], high = w[kFmWordHigh];
        // The swing moves linearly across the block from the previous
        // block's depth to the current one.
        const float perSample = 1.0f / (float)count;
        for (int i = 0; i < count; ++i) {
            float t = samples[i] + 0.000001f;
            float g = ((float)(count - i) * prevDepth + (float)i * depth) * perSample;
            float p = phase * 16.0f;
            int32_t k = truncToInt(p);
            float phi = p - (float)k;
            float v = (1.0f - phi) * wave[(uint32_t)k & 15] + phi * wave[((uint32_t)k + 1) & 15];
            float d = v * g + (g + 1.0f);
            int32_t j = truncToInt(d);
            float psi = d - (float)j;
            // Read before this sample's write: the delay is at least one
            // sample beyond the value written last.
            samples[i] = (1.0f - psi) * line[(wp - (uint32_t)j) & kRingMask] +
                         psi * line[(wp - (uint32_t)j - 1u) & kRingMask];
            low = f * band + low;
            high = t - low - 0.999f * band;
            band = f * high + band;
            wp = (wp + 1) & kRingMask;
            line[wp] = low;
            phase = wrapPhase(phase + increment);
        }
        w[kFmWordWritePos] = (float)wp;
        w[kFmWordPhase] = phase;
        w[kFmWordLow] = low, w[kFmWordBand] = band, w[kFmWordHigh] = high;
    }
    w[kFmWordPrevDepth] = depth;
}

// ---------------------------------------------------------------------------
// "Resample"

namespace {

// u is the new sample rate, at most the real one; N = sampleRate / u is
// about 292 at cutoff 0 and 1 from cutoff 0.834 up, at every rate.
void designResample(FilterState* s, float c, float, int sr) {
    float* w = s->w;
    float u = fastExp(-6.0f * (1.0f - c)) * 0.45f * (float)sr * 3.0f;
    if (u > (float)sr) u = (float)sr;
    float holdLength = (float)truncToInt((float)sr / u);
    w[kResampleWordHoldLength] = holdLength;
    w[kResampleWordHoldScale] = 1.0f / holdLength;
    w[kWordStateClass] = 9.0f;
}

}  // namespace

void resampleKernel(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    float* w = state->w;
    const int32_t holdLength = truncToInt(w[kResampleWordHoldLength]);
    const float holdScale = w[kResampleWordHoldScale];
    float held = w[kResampleWordHeld], sum = w[kResampleWordAccumulator];
    float holdCount = w[kResampleWordHoldCount];
    for (int i = 0; i < count; ++i) {
        sum = sum + samples[i];
        holdCount = holdCount + 1.0f;
        if (truncToInt(holdCount) >= holdLength) {
            held = sum * holdScale;
            sum = 0.0f;
            holdCount = 0.0f;
        }
        samples[i] = held;
    }
    w[kResampleWordHeld] = held;
    w[kResampleWordAccumulator] = sum;
    w[kResampleWordHoldCount] = holdCount;
}

std::span<const FilterRecipe> modulationRecipes() {
    static constexpr FilterRecipe recipes[] = {
        {kTypeCodeAm, designAm, amKernel},
        {kTypeCodeFmSine, designFmSine, fmKernel},
        {kTypeCodeFmTri, designFmTri, fmKernel},
        {kTypeCodeFmSaw, designFmSaw, fmKernel},
        {kTypeCodeFmSquare, designFmSquare, fmKernel},
        {kTypeCodeResample, designResample, resampleKernel},
    };
    return recipes;
}
