#include "dsp/comb.h"

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_recipes.h"
#include "dsp/glided_delay.h"

namespace {

// The voices of the kernel frame: the combination y of the input and the
// taps, the feedback k·y written back over the input just stored, and y·gain
// as the output.

struct ResonatorVoice {
    static constexpr int kTaps = 1;
    float k, gain;
    explicit ResonatorVoice(const FilterState* s)
        : k(s->w[kGlideWordFeedback]), gain(s->w[kWordGain]) {}
    float process(float* line, uint32_t w, float x, const float* t) const {
        float y = x - t[0];
        line[w] = x + k * y;
        return y * gain;
    }
};

struct Comb2xVoice {
    static constexpr int kTaps = 1;
    float k, gain;
    explicit Comb2xVoice(const FilterState* s)
        : k(2.0f * s->w[kGlideWordFeedback]), gain(s->w[kWordGain]) {}
    float process(float* line, uint32_t w, float x, const float* t) const {
        float y = (t[0] + x) * 0.5f;
        line[w] = x + k * y;
        return y * gain;
    }
};

struct Comb3xVoice {
    static constexpr int kTaps = 2;
    float k, gain;
    explicit Comb3xVoice(const FilterState* s)
        : k(0.49f * s->w[kGlideWordFeedback]), gain(s->w[kWordGain]) {}
    float process(float* line, uint32_t w, float x, const float* t) const {
        float y = x - t[0] + t[1];
        line[w] = x + k * y;
        return y * gain;
    }
};

struct Comb5xVoice {
    static constexpr int kTaps = 4;
    float k, gain;
    explicit Comb5xVoice(const FilterState* s)
        : k(0.25f * s->w[kGlideWordFeedback]), gain(s->w[kWordGain]) {}
    float process(float* line, uint32_t w, float x, const float* t) const {
        float y = x - t[0] + t[1] - t[2] + t[3];
        line[w] = x + k * y;
        return y * gain;
    }
};

// Half a period of the cutoff frequency, without the biquads' 0.45 limit.
// The feedback falls short of 1 in proportion to the delay time, so the
// ringing decays at the same rate at every pitch and sample rate.
void designResonator(FilterState* s, float c, float q, int sr) {
    designGlidedDelay(s, 0.5f / normalizedCutoff(c, sr));
    float length = s->w[kGlideWordDelayLength];
    float shortfall = length * 0.1f / (float)sr * 44100.0f;
    float feedback = 1.0f - shortfall * ((1.0f - q) * (1.0f - q) * (1.0f - q));
    if (feedback < 0.0f) feedback = 0.0f;
    s->w[kGlideWordFeedback] = feedback;
    s->w[kWordGain] = (1.0f - 0.9f * feedback) * 0.8f;
    s->w[kWordStateClass] = 4.0f;
}

// The comb lengths are fixed times: ((1 - c)² + 0.002) seconds over divisor.
void designComb(FilterState* s, float c, float q, int sr, float divisor, float gainScale,
                float stateClass) {
    designGlidedDelay(s, ((1.0f - c) * (1.0f - c) + 0.002f) * (float)sr / divisor);
    s->w[kGlideWordFeedback] = 0.99f * (1.0f - (1.0f - q) * (1.0f - q));
    s->w[kWordGain] = gainScale * fastExp(-2.0f * q * q);
    s->w[kWordStateClass] = stateClass;
}

void designComb2x(FilterState* s, float c, float q, int sr) {
    designComb(s, c, q, sr, 150.0f, 1.5f, 5.0f);
}
void designComb3x(FilterState* s, float c, float q, int sr) {
    designComb(s, c, q, sr, 200.0f, 0.7f, 6.0f);
}
void designComb5x(FilterState* s, float c, float q, int sr) {
    designComb(s, c, q, sr, 100.0f, 0.5f, 6.0f);
}

}  // namespace

void resonatorKernel(float* samples, int count, FilterState* state) {
    runGlidedDelay<ResonatorVoice>(samples, count, state);
}
void comb2xKernel(float* samples, int count, FilterState* state) {
    runGlidedDelay<Comb2xVoice>(samples, count, state);
}
void comb3xKernel(float* samples, int count, FilterState* state) {
    runGlidedDelay<Comb3xVoice>(samples, count, state);
}
void comb5xKernel(float* samples, int count, FilterState* state) {
    runGlidedDelay<Comb5xVoice>(samples, count, state);
}

std::span<const FilterRecipe> combRecipes() {
    static constexpr FilterRecipe recipes[] = {
        {kTypeCodeResonator, designResonator, resonatorKernel, nullptr},
        {kTypeCodeComb2x, designComb2x, comb2xKernel, nullptr},
        {kTypeCodeComb3x, designComb3x, comb3xKernel, nullptr},
        {kTypeCodeComb5x, designComb5x, comb5xKernel, nullptr},
    };
    return recipes;
}
