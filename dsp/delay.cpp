#include "dsp/delay.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "dsp/fast_math.h"
#include "dsp/filter_recipes.h"
#include "dsp/glided_delay.h"

namespace {

// ---------------------------------------------------------------------------
// "Delay": the glided delay line read once, nothing fed back.

struct DelayVoice {
    static constexpr int kTaps = 1;
    explicit DelayVoice(const FilterState*) {}
    float process(float*, uint32_t, float, const float* t) const { return t[0]; }
};

void designDelay(FilterState* s, float c, float, int sr) {
    designGlidedDelay(s, (float)sr * c * 0.25f);
    s->w[kWordStateClass] = 11.0f;
    s->w[kWordGain] = 1.0f;
}

// ---------------------------------------------------------------------------
// Diffusers. The patterns give each tap's delay as T/32767 of the spread.

constexpr uint16_t kPattern30[30] = {
    30533, 14966, 32253, 52528, 52513, 30133, 18693, 28450, 24943, 30376,
    31899, 57666, 30042, 41226, 46658, 16434, 45916, 26802, 12037, 35313,
    26524, 46471, 25536, 41540, 21236, 17855, 23976, 32662, 46542, 33769,
};
constexpr uint16_t kPattern8[8] = {51771, 33338, 10705, 42521, 21343, 63976, 52905, 23654};

// The smoother m = sum·feedback·a + (1 - a)·m has its own pole at 1 - a.
// With a = 38400 / sampleRate that pole moves out as the rate falls, and at
// 22050..38400 Hz the 30-tap loop at resonance near 1 grows without bound;
// so below 44100 Hz the coefficient stays at its 44100 Hz value.
float feedbackSmoothFor(int sr) {
    if (sr < 44100) return 38400.0f / 44100.0f;
    return 38400.0f / (float)sr;
}

void designDiffuser(FilterState* s, float c, int sr, const uint16_t* pattern, int n, float feedback,
                    float outScale) {
    float* w = s->w;
    float spread = (c + 0.02f) * (float)sr * 0.25f;
    if (spread > 32767.0f) spread = 32767.0f;
    w[kDiffuserWordSpread] = spread;
    w[kDiffuserWordFeedback] = feedback;
    w[kDiffuserWordTapCount] = (float)n;
    w[kDiffuserWordOutScale] = outScale;
    // S·T fits 32 bits for every S up to 32767; the 64-bit product keeps a
    // negative spread (a nonsensical rate) defined as well.
    int64_t whole = truncToInt(spread);
    for (int i = 0; i < n; ++i) w[kDiffuserWordTapDelays + i] = (float)(whole * pattern[i] / 32767);
    w[kWordStateClass] = 12.0f;
    w[kWordGain] = 2.0f;
    w[kDiffuserWordFeedbackSmooth] = feedbackSmoothFor(sr);
}

void designDiffuser32x(FilterState* s, float c, float q, int sr) {
    designDiffuser(s, c, sr, kPattern30, 30, q * 2.0f / 30.0f, 0.06666667f);
}
void designDiffuser8x(FilterState* s, float c, float q, int sr) {
    designDiffuser(s, c, sr, kPattern8, 8, q / 8.0f, 0.13333334f);
}

// Per-call values of a diffuser record.
struct DiffuserSettings {
    float feedback, a, oneMinusA, outScale, gain;
    explicit DiffuserSettings(const float* w)
        : feedback(w[kDiffuserWordFeedback]),
          a(w[kDiffuserWordFeedbackSmooth]),
          oneMinusA(1.0f - a),
          outScale(w[kDiffuserWordOutScale]),
          gain(w[kWordGain]) {}
};

// Sum of the taps (first half added, second half subtracted) has been read;
// feed the smoothed part back and answer the output sample.
inline float diffuserFeedback(const DiffuserSettings& d, float* line, uint32_t w, float sum,
                              float& memory) {
    float m = sum * d.feedback * d.a + d.oneMinusA * memory;
    memory = m;
    line[w] = line[w] - m;
    return sum * d.outScale * d.gain;
}

// The two patterns: tap offsets converted once per call, the sums unrolled.
//
// Four samples at once, one per lane, where that cannot change a single
// read: from a write index that is a multiple of 4, every tap reads four
// neighbouring slots, and with every tap in 4..32764 none of those slots is
// one that the same four samples write (in the plain order a sample never
// reads what itself or a later sample of the group writes; a tap of 32765
// or more would alias a later sample's slot across the ring). A tap whose
// four slots straddle the end of the ring (t not a multiple of 4, at the
// group starting at 4·(t/4)) sends that group through the one-sample path.
// The feedback smoother runs sample by sample in both paths, and each lane
// sums its taps in the plain order, so the output is bit-identical.
//
// DiffuserRun holds one record's taps and memory for one call; runDiffuser
// runs it over one channel, runDiffuserStereo over two.
template <int N>
struct DiffuserRun {
    const DiffuserSettings d;
    float* words;
    float* line;
    uint32_t taps[(size_t)N];
    // Group starts whose reads wrap: 4·(t/4) for each tap t not a multiple of 4.
    uint32_t straddleStarts[(size_t)N];
    int straddleCount = 0;
    bool lanesFit = true;
    uint32_t w;
    float memory;
    uint32_t untilStraddle = 0;  // samples from w to the next group start that wraps

    explicit DiffuserRun(float* record)
        : d(record),
          words(record),
          line(record + kDiffuserWordDelayLine),
          w((uint32_t)truncToInt(record[kDiffuserWordWritePos]) & kRingMask),
          memory(record[kDiffuserWordFeedbackMemory]) {
        for (int i = 0; i < N; ++i) {
            taps[i] = (uint32_t)truncToInt(record[kDiffuserWordTapDelays + i]) & kRingMask;
            lanesFit = lanesFit && taps[i] >= 4 && taps[i] <= 32764;
            if (taps[i] & 3) straddleStarts[straddleCount++] = taps[i] & ~3u;
        }
    }

    void oneSample(float* samples, int j) {
        line[w] = samples[j] + 0.000001f;
        float plus = 0.0f, minus = 0.0f;
        for (int i = 0; i < N / 2; ++i) plus += line[(w - taps[i]) & kRingMask];
        for (int i = N / 2; i < N; ++i) minus += line[(w - taps[i]) & kRingMask];
        samples[j] = diffuserFeedback(d, line, w, plus - minus, memory);
        w = (w + 1) & kRingMask;
    }

    // Called with w a multiple of 4: how far the next wrapping group start
    // lies (a multiple of 4; 32768 when no tap wraps).
    void findNextStraddle() {
        uint32_t nearest = 32768;
        for (int k = 0; k < straddleCount; ++k) {
            uint32_t distance = (straddleStarts[k] - w) & kRingMask;
            if (distance < nearest) nearest = distance;
        }
        untilStraddle = nearest;
    }

    // The one-sample steps up to a write index that is a multiple of 4.
    int align(float* samples, int count) {
        int j = 0;
        while (j < count && (w & 3)) oneSample(samples, j++);
        findNextStraddle();
        return j;
    }

    // Four samples from a write index that is a multiple of 4: in lanes, or
    // one by one where a tap's four slots wrap around the ring's end.
    void group(float* samples, int j) {
        if (untilStraddle == 0) {
            for (int l = 0; l < 4; ++l) oneSample(samples, j + l);
            findNextStraddle();
            return;
        }
        untilStraddle -= 4;
        const __m128 written = _mm_add_ps(_mm_loadu_ps(samples + j), _mm_set1_ps(0.000001f));
        __m128 plus = _mm_setzero_ps(), minus = _mm_setzero_ps();
        for (int i = 0; i < N / 2; ++i)
            plus = _mm_add_ps(plus, _mm_loadu_ps(line + ((w - taps[i]) & kRingMask)));
        for (int i = N / 2; i < N; ++i)
            minus = _mm_add_ps(minus, _mm_loadu_ps(line + ((w - taps[i]) & kRingMask)));
        const __m128 sum = _mm_sub_ps(plus, minus);
        // The smoother sample by sample; its four values then leave the
        // written slots in one subtraction (no read of this group sees them).
        float m[4];
        for (int l = 0; l < 4; ++l) {
            float lane =
                _mm_cvtss_f32(l == 0   ? sum
                              : l == 1 ? _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(1, 1, 1, 1))
                              : l == 2 ? _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(2, 2, 2, 2))
                                       : _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 3, 3, 3)));
            memory = m[l] = lane * d.feedback * d.a + d.oneMinusA * memory;
        }
        _mm_storeu_ps(line + w, _mm_sub_ps(written, _mm_setr_ps(m[0], m[1], m[2], m[3])));
        _mm_storeu_ps(samples + j,
                      _mm_mul_ps(_mm_mul_ps(sum, _mm_set1_ps(d.outScale)), _mm_set1_ps(d.gain)));
        w = (w + 4) & kRingMask;
    }

    void store() const {
        words[kDiffuserWordWritePos] = (float)w;
        words[kDiffuserWordFeedbackMemory] = memory;
    }
};

template <int N>
void runDiffuser(float* samples, int count, float* words) {
    DiffuserRun<N> run(words);
    int j = 0;
    if (run.lanesFit) {
        j = run.align(samples, count);
        for (; j + 4 <= count; j += 4) run.group(samples, j);
    }
    for (; j < count; ++j) run.oneSample(samples, j);
    run.store();
}

// Both channels, a group of each per loop pass, so that their smoothers'
// chains overlap. Needs both write indices equally far from a multiple of 4
// (as the driver's two channels are: they advance alike); otherwise one
// channel after the other.
template <int N>
void runDiffuserStereo(float* left, float* right, int count, float* leftWords, float* rightWords) {
    DiffuserRun<N> a(leftWords), b(rightWords);
    if (!a.lanesFit || !b.lanesFit || (a.w & 3) != (b.w & 3)) {
        runDiffuser<N>(left, count, leftWords);
        runDiffuser<N>(right, count, rightWords);
        return;
    }
    int j = a.align(left, count);
    b.align(right, count);
    for (; j + 4 <= count; j += 4) {
        a.group(left, j);
        b.group(right, j);
    }
    for (int k = j; k < count; ++k) a.oneSample(left, k);
    for (int k = j; k < count; ++k) b.oneSample(right, k);
    a.store();
    b.store();
}

// Any other tap count the record may hold (the table ends where the delay
// line begins): the taps are converted as they are read.
void runDiffuserAnyCount(float* samples, int count, float* words, int n) {
    const DiffuserSettings d(words);
    float* line = words + kDiffuserWordDelayLine;
    const float* tapDelays = words + kDiffuserWordTapDelays;
    uint32_t w = (uint32_t)truncToInt(words[kDiffuserWordWritePos]) & kRingMask;
    float memory = words[kDiffuserWordFeedbackMemory];
    const int half = n / 2;
    for (int j = 0; j < count; ++j) {
        line[w] = samples[j] + 0.000001f;
        float plus = 0.0f, minus = 0.0f;
        for (int i = 0; i < half; ++i)
            plus += line[(w - (uint32_t)truncToInt(tapDelays[i])) & kRingMask];
        for (int i = half; i < n; ++i)
            minus += line[(w - (uint32_t)truncToInt(tapDelays[i])) & kRingMask];
        samples[j] = diffuserFeedback(d, line, w, plus - minus, memory);
        w = (w + 1) & kRingMask;
    }
    words[kDiffuserWordWritePos] = (float)w;
    words[kDiffuserWordFeedbackMemory] = memory;
}

constexpr int kMaxTapCount = kDiffuserWordDelayLine - kDiffuserWordTapDelays;

}  // namespace

void delayKernel(float* samples, int count, FilterState* state) {
    runGlidedDelay<DelayVoice>(samples, count, state);
}

void diffuserKernel(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    float* words = state->w;
    int n = truncToInt(words[kDiffuserWordTapCount]);
    if (n == 30) return runDiffuser<30>(samples, count, words);
    if (n == 8) return runDiffuser<8>(samples, count, words);
    n = n < 0 ? 0 : (n > kMaxTapCount ? kMaxTapCount : n);
    runDiffuserAnyCount(samples, count, words, n);
}

void diffuserStereoKernel(float* left, float* right, int count, FilterState* leftState,
                          FilterState* rightState) {
    if (count <= 0) return;
    int n = truncToInt(leftState->w[kDiffuserWordTapCount]);
    if (n == truncToInt(rightState->w[kDiffuserWordTapCount])) {
        if (n == 30) return runDiffuserStereo<30>(left, right, count, leftState->w, rightState->w);
        if (n == 8) return runDiffuserStereo<8>(left, right, count, leftState->w, rightState->w);
    }
    diffuserKernel(left, count, leftState);
    diffuserKernel(right, count, rightState);
}

std::span<const FilterRecipe> delayRecipes() {
    static constexpr FilterRecipe recipes[] = {
        {kTypeCodeDelay, designDelay, delayKernel, nullptr},
        {kTypeCodeDiffuser32x, designDiffuser32x, diffuserKernel, diffuserStereoKernel},
        {kTypeCodeDiffuser8x, designDiffuser8x, diffuserKernel, diffuserStereoKernel},
    };
    return recipes;
}
