#include "dsp/svf.h"

#include <algorithm>
#include <cmath>

#include "dsp/channel_lanes.h"
#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_recipes.h"

// Both kernels keep coefficients and the three state words in locals for the
// whole call and store the state back once at the end. Each body runs on
// one channel or, as the stereo form, on both at once (channel_lanes.h).

namespace {

template <class Channels>
void runPlain(const Channels& io, int count) {
    using T = typename Channels::Value;
    const T gain = io.word(kWordGain);
    const T f = io.word(kSvfWordF), q = io.word(kSvfWordQ);
    const T lowMix = io.word(kSvfWordLowMix), bandMix = io.word(kSvfWordBandMix),
            highMix = io.word(kSvfWordHighMix);
    T low = io.word(kSvfWordLow), band = io.word(kSvfWordBand), high = io.word(kSvfWordHigh);
    for (int i = 0; i < count; ++i) {
        low = low + f * band;
        high = (io.load(i) + 1e-6f) * gain - low - q * band;
        band = band + f * high;
        io.store(i, low * lowMix + band * bandMix + high * highMix);
    }
    io.setWord(kSvfWordLow, low), io.setWord(kSvfWordBand, band), io.setWord(kSvfWordHigh, high);
}

template <class Channels>
void runSaturating(const Channels& io, int count) {
    using T = typename Channels::Value;
    const T gain = io.word(kWordGain);
    const T f = io.word(kSvfWordF), q = io.word(kSvfWordQ);
    const T lowMix = io.word(kSvfWordLowMix), bandMix = io.word(kSvfWordBandMix),
            highMix = io.word(kSvfWordHighMix);
    // 2·f is exact, so |t|·2f and 2f + 1 round exactly as written.
    const T twoF = 2.0f * f;
    // The magnitude clears the sign bit like absBits, but stays in the
    // vector registers: absBits' round trip through an integer register
    // would add about six cycles to the recursion's critical path.
    T low = io.word(kSvfWordLow), band = io.word(kSvfWordBand), high = io.word(kSvfWordHigh);
    for (int i = 0; i < count; ++i) {
        T t = (f * band + low) * (twoF + 1.0f);
        low = t / (magnitudeOf(t) * twoF + 1.0f);
        high = (io.load(i) + 1e-6f) * gain - low - q * band;
        band = band + f * high;
        io.store(i, (band * bandMix + low * lowMix + high * highMix) * 0.25f);
    }
    io.setWord(kSvfWordLow, low), io.setWord(kSvfWordBand, band), io.setWord(kSvfWordHigh, high);
}

}  // namespace

void svfKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runPlain(OneChannel{samples, state}, count);
}

void svfStereoKernel(float* left, float* right, int count, FilterState* leftState,
                     FilterState* rightState) {
    if (count > 0) runPlain(TwoChannels{left, right, leftState, rightState}, count);
}

void saturatingSvfKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runSaturating(OneChannel{samples, state}, count);
}

void saturatingSvfStereoKernel(float* left, float* right, int count, FilterState* leftState,
                               FilterState* rightState) {
    if (count > 0) runSaturating(TwoChannels{left, right, leftState, rightState}, count);
}

// ---------------------------------------------------------------------------
// Design recipes. c and r are the clamped cutoff and resonance. F is the
// cutoff as a fraction of the sample rate, limited from above so that the
// recursion stays stable (there is no lower limit).

namespace {

struct Mix {
    float low, band, high;
};

void writeCommon(FilterState* s, float F, float q, Mix mix, float gain) {
    float* w = s->w;
    w[kWordStateClass] = 3.0f;
    w[kWordGain] = gain;
    w[kSvfWordF] = 2.0f * fastSin(3.14159f * F);
    w[kSvfWordQ] = q;
    w[kSvfWordLowMix] = mix.low;
    w[kSvfWordBandMix] = mix.band;
    w[kSvfWordHighMix] = mix.high;
}

// "LP 12dB", "HP 12dB", "BP 6dB": the resonance bent by the cutoff, at most
// 0.9; the frequency limit rises with it from 0.17 to about 0.397.
void designPlain(FilterState* s, float c, float r, int sr, Mix mix) {
    float rq = r * fastExp(-0.5f * (1.0f - c));
    if (rq > 0.9f) rq = 0.9f;
    float F = std::min(normalizedCutoff(c, sr), 0.17f + 0.28f * rq * rq);
    writeCommon(s, F, 1.0f - rq, mix, 1.0f - 0.5f * rq);
}

// The analog types take the resonance squared; their limit runs from 0.17
// to 0.251.
float analogResonance(float c, float r) {
    float rq = fastExp(-0.5f * (1.0f - c)) * r * r;
    return rq > 0.9f ? 0.9f : rq;
}

float analogFrequency(float c, int sr, float rq) {
    return std::min(normalizedCutoff(c, sr), 0.17f + 0.1f * rq * rq);
}

// How strongly "LP Analog" resonates, by F in steps of 0.05 of the sample
// rate: weakest around 0.05, full from 0.25 on.
constexpr float kAnalogLowPassResonance[7] = {0.6f, 0.3f, 0.36f, 0.59f, 0.72f, 1.0f, 1.0f};

float analogLowPassScale(float F) {
    float steps = F * 20.0f;
    // F <= 0.251 keeps J <= 5; the clamp only guards the table reads.
    int J = std::clamp(truncToInt(steps), 0, 5);
    float d = steps - (float)J;
    return (1.0f - d) * kAnalogLowPassResonance[J] + d * kAnalogLowPassResonance[J + 1];
}

enum class AnalogShape { kLowPass, kHighPass, kBandPass, kBandReject };

constexpr Mix kLow{1.0f, 0.0f, 0.0f};
constexpr Mix kBand{0.0f, 1.0f, 0.0f};
constexpr Mix kHigh{0.0f, 0.0f, 1.0f};
constexpr Mix kReject{1.0f, 0.0f, 1.0f};

// "LP Analog", "HP Analog", "BP Analog", "BR Analog".
void designAnalog(FilterState* s, float c, float r, int sr, AnalogShape shape) {
    float rq = analogResonance(c, r);
    float F = analogFrequency(c, sr, rq);
    switch (shape) {
        case AnalogShape::kLowPass:
            writeCommon(s, F, 1.0f - analogLowPassScale(F) * rq, kLow, 1.0f - 0.5f * rq);
            break;
        case AnalogShape::kHighPass:
            writeCommon(s, F, 1.0f - rq, kHigh, 2.0f - rq);
            break;
        case AnalogShape::kBandPass:
            writeCommon(s, F, 1.0f - rq, kBand, 2.0f - rq);
            break;
        case AnalogShape::kBandReject:
            writeCommon(s, F, 1.0f - rq, kReject, 2.0f);
            break;
    }
}

constexpr FilterRecipe kSvfRecipes[] = {
    {28,  // "LP 12dB"
     [](FilterState* s, float c, float r, int sr) { designPlain(s, c, r, sr, kLow); }, svfKernel,
     svfStereoKernel},
    {29,  // "HP 12dB"
     [](FilterState* s, float c, float r, int sr) { designPlain(s, c, r, sr, kHigh); }, svfKernel,
     svfStereoKernel},
    {30,  // "BP 6dB"
     [](FilterState* s, float c, float r, int sr) { designPlain(s, c, r, sr, kBand); }, svfKernel,
     svfStereoKernel},
    {80,  // "LP Analog"
     [](FilterState* s, float c, float r, int sr) {
         designAnalog(s, c, r, sr, AnalogShape::kLowPass);
     },
     saturatingSvfKernel, saturatingSvfStereoKernel},
    {81,  // "HP Analog"
     [](FilterState* s, float c, float r, int sr) {
         designAnalog(s, c, r, sr, AnalogShape::kHighPass);
     },
     saturatingSvfKernel, saturatingSvfStereoKernel},
    {82,  // "BP Analog"
     [](FilterState* s, float c, float r, int sr) {
         designAnalog(s, c, r, sr, AnalogShape::kBandPass);
     },
     saturatingSvfKernel, saturatingSvfStereoKernel},
    {83,  // "BR Analog"
     [](FilterState* s, float c, float r, int sr) {
         designAnalog(s, c, r, sr, AnalogShape::kBandReject);
     },
     saturatingSvfKernel, saturatingSvfStereoKernel},
};

}  // namespace

std::span<const FilterRecipe> svfRecipes() {
    return kSvfRecipes;
}
