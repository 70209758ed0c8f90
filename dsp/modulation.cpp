#include "dsp/modulation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp/channel_lanes.h"
#include "dsp/fast_math.h"
#include "dsp/fast_math_sse.h"
#include "dsp/filter_recipes.h"

namespace {

constexpr uint32_t kRingMask = 32767;

// The modulators' phase step: p = phase + increment, then p - trunc(p).
// While p stays in 0..2 (a phase in 0..1 and an increment below 1) that is
// p - 1 from 1 on and p below it, worked out without a conversion to keep
// the sample-to-sample chain short; any other p takes the full form. The
// phase lives in the low lane of a register so the chain never leaves it.
inline __m128 advancePhase(__m128 phase, __m128 increment) {
    const __m128 one = _mm_set_ss(1.0f);
    __m128 p = _mm_add_ss(phase, increment);
    if (_mm_comige_ss(p, _mm_setzero_ps()) && _mm_comilt_ss(p, _mm_set_ss(2.0f)))
        return _mm_sub_ss(p, _mm_and_ps(_mm_cmple_ss(one, p), one));
    return _mm_set_ss(fractionOf(_mm_cvtss_f32(p)));
}

// The same step for a phase in [0, 1) and an increment in [0, 1): the sum
// stays below 2 (at most 2 - 2^-23, exact) and the result is again in
// [0, 1), so a range test made once holds for every later step.
inline __m128 advancePhaseInRange(__m128 phase, __m128 increment) {
    const __m128 one = _mm_set_ss(1.0f);
    __m128 p = _mm_add_ss(phase, increment);
    return _mm_sub_ss(p, _mm_and_ps(_mm_cmple_ss(one, p), one));
}

inline bool phaseStaysInRange(float phase, float increment) {
    return phase >= 0.0f && phase < 1.0f && increment >= 0.0f && increment < 1.0f;
}

inline float advancePhase(float phase, float increment) {
    return _mm_cvtss_f32(advancePhase(_mm_set_ss(phase), _mm_set_ss(increment)));
}

// The library exponential, through double so every platform rounds alike.
inline float libraryExp(float x) {
    return (float)std::exp((double)x);
}

// ---------------------------------------------------------------------------
// "AM"

void designAm(FilterState* s, float c, float q, int sr) {
    float* w = s->w;
    w[kAmWordIncrement] = libraryExp(-6.0f * (1.0f - c)) * 0.45f / (float)sr * 44100.0f * 0.5f;
    w[kAmWordDepth] = q;
    w[kWordStateClass] = 7.0f;
}

}  // namespace

namespace {

// Whether two floats have the same bits.
bool sameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The modulator of record w applied to Channels buffers at once (each gets
// the gain the record's modulator gives it); answers the phase after count
// samples, for the caller to store.
template <int Channels>
float runAm(float* const (&samples)[(size_t)Channels], int count, const float* w) {
    const float increment = w[kAmWordIncrement], depth = w[kAmWordDepth];
    const float base = 1.0f - depth;  // the gain where the modulator is 0
    float phase = w[kAmWordPhase];
    // Four phases in a row, then their sines and gains in four lanes.
    int i = 0;
    const __m128 depth4 = _mm_set1_ps(depth), base4 = _mm_set1_ps(base);
    const __m128 increment1 = _mm_set_ss(increment);
    __m128 phase1 = _mm_set_ss(phase);
    const bool inRange = phaseStaysInRange(phase, increment);
    for (; i + 4 <= count; i += 4) {
        __m128 p0 = phase1, p1, p2, p3;
        if (inRange) {
            p1 = advancePhaseInRange(p0, increment1);
            p2 = advancePhaseInRange(p1, increment1);
            p3 = advancePhaseInRange(p2, increment1);
            phase1 = advancePhaseInRange(p3, increment1);
        } else {
            p1 = advancePhase(p0, increment1);
            p2 = advancePhase(p1, increment1);
            p3 = advancePhase(p2, increment1);
            phase1 = advancePhase(p3, increment1);
        }
        __m128 phases = _mm_movelh_ps(_mm_unpacklo_ps(p0, p1), _mm_unpacklo_ps(p2, p3));
        __m128 m = fastSin4(_mm_mul_ps(phases, _mm_set1_ps(6.283185f)));
        __m128 gain = _mm_add_ps(_mm_mul_ps(m, depth4), base4);
        for (float* x : samples) {
            __m128 in = _mm_add_ps(_mm_loadu_ps(x + i), _mm_set1_ps(0.000001f));
            _mm_storeu_ps(x + i, _mm_mul_ps(gain, in));
        }
    }
    phase = _mm_cvtss_f32(phase1);
    for (; i < count; ++i) {
        float m = fastSin(phase * 6.283185f);
        for (float* x : samples) x[i] = (m * depth + base) * (x[i] + 0.000001f);
        phase = advancePhase(phase, increment);
    }
    return phase;
}

}  // namespace

void amKernel(float* samples, int count, FilterState* state) {
    if (count <= 0) return;
    state->w[kAmWordPhase] = runAm<1>({samples}, count, state->w);
}

// Two records with the same modulator (rate, depth and phase, as the
// driver's two channels have: the same design, phases advanced alike) give
// both channels the same gains: the modulator runs once for both.
void amStereoKernel(float* left, float* right, int count, FilterState* leftState,
                    FilterState* rightState) {
    if (count <= 0) return;
    const float* a = leftState->w;
    const float* b = rightState->w;
    if (sameBits(a[kAmWordIncrement], b[kAmWordIncrement]) &&
        sameBits(a[kAmWordDepth], b[kAmWordDepth]) && sameBits(a[kAmWordPhase], b[kAmWordPhase])) {
        float phase = runAm<2>({left, right}, count, a);
        leftState->w[kAmWordPhase] = phase;
        rightState->w[kAmWordPhase] = phase;
        return;
    }
    amKernel(left, count, leftState);
    amKernel(right, count, rightState);
}

// ---------------------------------------------------------------------------
// FM

namespace {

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

void designFmSine(FilterState* s, float c, float q, int sr) {
    designFm(s, c, q, sr, 0);
}
void designFmTri(FilterState* s, float c, float q, int sr) {
    designFm(s, c, q, sr, 1);
}
void designFmSaw(FilterState* s, float c, float q, int sr) {
    designFm(s, c, q, sr, 2);
}
void designFmSquare(FilterState* s, float c, float q, int sr) {
    designFm(s, c, q, sr, 4);
}

}  // namespace

namespace {

// The FM kernel's record words in locals for one call.
struct FmRun {
    float increment, f, prevDepth, depth;
    const float* wave;
    float* line;
    uint32_t wp;
    float phase, low, band, high;

    explicit FmRun(float* w)
        : increment(w[kFmWordIncrement]),
          f(w[kFmWordSmoothCoef]),
          prevDepth(w[kFmWordPrevDepth]),
          depth(w[kFmWordDepth]),
          line(w + kFmWordDelayLine),
          wp((uint32_t)truncToIntSse(w[kFmWordWritePos]) & kRingMask),
          phase(w[kFmWordPhase]),
          low(w[kFmWordLow]),
          band(w[kFmWordBand]),
          high(w[kFmWordHigh]) {
        int32_t waveIndex = truncToInt(w[kFmWordWaveIndex]);
        wave = kFmWaves[waveIndex < 0 ? 0 : (waveIndex > 4 ? 4 : waveIndex)];
    }

    void store(float* w) const {
        w[kFmWordWritePos] = (float)wp;
        w[kFmWordPhase] = phase;
        w[kFmWordLow] = low, w[kFmWordBand] = band, w[kFmWordHigh] = high;
    }

    // The read at delay whole + fraction, then the low-pass and the write
    // one slot further on. The read comes first: the delay is at least one
    // sample beyond the value written last.
    float readAndWrite(float x, int32_t whole, float fraction) {
        float t = x + 0.000001f;
        float out = tapAt(whole, fraction);
        low = f * band + low;
        high = t - low - 0.999f * band;
        band = f * high + band;
        write(low);
        return out;
    }
    float tapAt(int32_t whole, float fraction) const {
        return (1.0f - fraction) * line[(wp - (uint32_t)whole) & kRingMask] +
               fraction * line[(wp - (uint32_t)whole - 1u) & kRingMask];
    }
    void write(float value) {
        wp = (wp + 1) & kRingMask;
        line[wp] = value;
    }

    // One sample; ahead and done are (n - i) and i as floats. The swing g
    // moves linearly across the block from the previous block's depth to
    // the current one; the waveform value v swings the delay around g + 1.
    float step(float x, float ahead, float done, float perSample) {
        float g = (ahead * prevDepth + done * depth) * perSample;
        float p = phase * 16.0f;
        int32_t k = truncToIntSse(p);
        float phi = p - (float)k;
        float v = (1.0f - phi) * wave[(uint32_t)k & 15] + phi * wave[((uint32_t)k + 1) & 15];
        float d = v * g + (g + 1.0f);
        int32_t j = truncToIntSse(d);
        phase = advancePhase(phase, increment);
        return readAndWrite(x, j, d - (float)j);
    }

    // The delays of four samples of step at once: the modulator, the swing
    // and the delay depend only on the phase and the position in the block,
    // so they run in four lanes; the reads, the low-pass and the writes then
    // follow one sample at a time (readAndWrite) in the same order as in
    // step. ahead4 and done4 hold the four samples' (n - i) and i.
    struct Delays {
        __m128i whole;
        __m128 fraction;
        // Lane l; l is a constant wherever this is called.
        int32_t wholeAt(int l) const {
            switch (l) {
                case 0:
                    return _mm_cvtsi128_si32(whole);
                case 1:
                    return _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(1, 1, 1, 1)));
                case 2:
                    return _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(2, 2, 2, 2)));
                default:
                    return _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(3, 3, 3, 3)));
            }
        }
        float fractionAt(int l) const {
            switch (l) {
                case 0:
                    return _mm_cvtss_f32(fraction);
                case 1:
                    return _mm_cvtss_f32(
                        _mm_shuffle_ps(fraction, fraction, _MM_SHUFFLE(1, 1, 1, 1)));
                case 2:
                    return _mm_cvtss_f32(
                        _mm_shuffle_ps(fraction, fraction, _MM_SHUFFLE(2, 2, 2, 2)));
                default:
                    return _mm_cvtss_f32(
                        _mm_shuffle_ps(fraction, fraction, _MM_SHUFFLE(3, 3, 3, 3)));
            }
        }
    };
    void delays4(Delays& out, __m128 ahead4, __m128 done4, __m128 perSample4) {
        const __m128 one = _mm_set1_ps(1.0f), increment1 = _mm_set_ss(increment);
        __m128 p0 = _mm_set_ss(phase), p1, p2, p3;
        if (phaseStaysInRange(phase, increment)) {
            p1 = advancePhaseInRange(p0, increment1);
            p2 = advancePhaseInRange(p1, increment1);
            p3 = advancePhaseInRange(p2, increment1);
            phase = _mm_cvtss_f32(advancePhaseInRange(p3, increment1));
        } else {
            p1 = advancePhase(p0, increment1);
            p2 = advancePhase(p1, increment1);
            p3 = advancePhase(p2, increment1);
            phase = _mm_cvtss_f32(advancePhase(p3, increment1));
        }
        __m128 p = _mm_mul_ps(_mm_movelh_ps(_mm_unpacklo_ps(p0, p1), _mm_unpacklo_ps(p2, p3)),
                              _mm_set1_ps(16.0f));
        __m128i k = _mm_cvttps_epi32(p);
        __m128 phi = _mm_sub_ps(p, _mm_cvtepi32_ps(k));
        alignas(16) uint32_t ks[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(ks), k);
        __m128 at =
            _mm_setr_ps(wave[ks[0] & 15], wave[ks[1] & 15], wave[ks[2] & 15], wave[ks[3] & 15]);
        __m128 next = _mm_setr_ps(wave[(ks[0] + 1) & 15], wave[(ks[1] + 1) & 15],
                                  wave[(ks[2] + 1) & 15], wave[(ks[3] + 1) & 15]);
        __m128 v = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, phi), at), _mm_mul_ps(phi, next));
        __m128 g = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(ahead4, _mm_set1_ps(prevDepth)),
                                         _mm_mul_ps(done4, _mm_set1_ps(depth))),
                              perSample4);
        __m128 d = _mm_add_ps(_mm_mul_ps(v, g), _mm_add_ps(g, one));
        __m128i j = _mm_cvttps_epi32(d);
        out.whole = j;
        out.fraction = _mm_sub_ps(d, _mm_cvtepi32_ps(j));
    }
};

// Whether two runs' modulators give the same delays: phase, rate, both
// depths and the waveform alike, bit for bit.
bool sameModulator(const FmRun& a, const FmRun& b) {
    return sameBits(a.phase, b.phase) && sameBits(a.increment, b.increment) &&
           sameBits(a.prevDepth, b.prevDepth) && sameBits(a.depth, b.depth) && a.wave == b.wave;
}

}  // namespace

void fmKernel(float* samples, int count, FilterState* state) {
    float* w = state->w;
    if (count > 0) {
        FmRun run(w);
        const float perSample = 1.0f / (float)count;
        int i = 0;
        if (count <= (1 << 24)) {
            // Every count up to 2^24 is exact as a float, so the positions
            // in the block can be counted in float lanes.
            const float n = (float)count;
            __m128 ahead4 = _mm_setr_ps(n, n - 1.0f, n - 2.0f, n - 3.0f);
            __m128 done4 = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
            const __m128 four = _mm_set1_ps(4.0f), perSample4 = _mm_set1_ps(perSample);
            for (; i + 4 <= count; i += 4) {
                FmRun::Delays delays;
                run.delays4(delays, ahead4, done4, perSample4);
#pragma GCC unroll 4
                for (int l = 0; l < 4; ++l)
                    samples[i + l] =
                        run.readAndWrite(samples[i + l], delays.wholeAt(l), delays.fractionAt(l));
                ahead4 = _mm_sub_ps(ahead4, four);
                done4 = _mm_add_ps(done4, four);
            }
        }
        for (; i < count; ++i)
            samples[i] = run.step(samples[i], (float)(count - i), (float)i, perSample);
        run.store(w);
    }
    w[kFmWordPrevDepth] = w[kFmWordDepth];
}

// Each channel runs the steps of fmKernel in their order; the two channels
// share each loop pass, so their low-pass recursions overlap. Where both
// records hold the same modulator (as the driver's two channels do: the same
// design, and phases that have advanced alike), the four delays are worked
// out once for both: the same inputs give the same delays.
void fmStereoKernel(float* left, float* right, int count, FilterState* leftState,
                    FilterState* rightState) {
    if (count > 0) {
        FmRun a(leftState->w), b(rightState->w);
        const bool shared = sameModulator(a, b);
        const float perSample = 1.0f / (float)count;
        int i = 0;
        if (count <= (1 << 24)) {
            const float n = (float)count;
            __m128 ahead4 = _mm_setr_ps(n, n - 1.0f, n - 2.0f, n - 3.0f);
            __m128 done4 = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
            const __m128 four = _mm_set1_ps(4.0f), perSample4 = _mm_set1_ps(perSample);
            const TwoChannels io{left, right, leftState, rightState};
            const __m128 f = pairOf(a.f, b.f);
            __m128 low = pairOf(a.low, b.low), band = pairOf(a.band, b.band),
                   high = pairOf(a.high, b.high);
            // One modulator and one write position for both (the driver's
            // case): the delays, the ring indices and the interpolation
            // weights are the same for both channels, so only the two lines'
            // values and the two low-passes differ, and those run in two
            // lanes, each read as tapAt reads it. The delays are worked out
            // one pass ahead: the modulator's phase chain then runs beside the
            // low-pass chain rather than after it.
            if (shared && a.wp == b.wp) {
                uint32_t wp = a.wp;
                FmRun::Delays next;
                if (count >= 4) a.delays4(next, ahead4, done4, perSample4);
                for (; i + 4 <= count; i += 4) {
                    const FmRun::Delays d = next;
                    ahead4 = _mm_sub_ps(ahead4, four);
                    done4 = _mm_add_ps(done4, four);
                    if (i + 8 <= count) a.delays4(next, ahead4, done4, perSample4);
#pragma GCC unroll 4
                    for (int l = 0; l < 4; ++l) {
                        const uint32_t whole = (uint32_t)d.wholeAt(l);
                        const float fraction = d.fractionAt(l);
                        const uint32_t near = (wp - whole) & kRingMask,
                                       far = (wp - whole - 1u) & kRingMask;
                        __m128 out =
                            _mm_set1_ps(1.0f - fraction) * pairOf(a.line[near], b.line[near]) +
                            _mm_set1_ps(fraction) * pairOf(a.line[far], b.line[far]);
                        __m128 t = io.load(i + l) + 0.000001f;
                        low = f * band + low;
                        high = t - low - 0.999f * band;
                        band = f * high + band;
                        wp = (wp + 1) & kRingMask;
                        a.line[wp] = low[0];
                        b.line[wp] = low[1];
                        io.store(i + l, out);
                    }
                }
                a.wp = b.wp = wp;
            }
            for (; i + 4 <= count; i += 4) {
                FmRun::Delays da, db;
                a.delays4(da, ahead4, done4, perSample4);
                if (shared)
                    db = da;
                else
                    b.delays4(db, ahead4, done4, perSample4);
                ahead4 = _mm_sub_ps(ahead4, four);
                done4 = _mm_add_ps(done4, four);
                // readAndWrite for both channels, the low-pass in two lanes.
#pragma GCC unroll 4
                for (int l = 0; l < 4; ++l) {
                    float outA = a.tapAt(da.wholeAt(l), da.fractionAt(l));
                    float outB = b.tapAt(db.wholeAt(l), db.fractionAt(l));
                    __m128 t = io.load(i + l) + 0.000001f;
                    low = f * band + low;
                    high = t - low - 0.999f * band;
                    band = f * high + band;
                    a.write(low[0]);
                    b.write(low[1]);
                    left[i + l] = outA;
                    right[i + l] = outB;
                }
            }
            if (shared) b.phase = a.phase;
            a.low = low[0], a.band = band[0], a.high = high[0];
            b.low = low[1], b.band = band[1], b.high = high[1];
        }
        for (; i < count; ++i) {
            left[i] = a.step(left[i], (float)(count - i), (float)i, perSample);
            right[i] = b.step(right[i], (float)(count - i), (float)i, perSample);
        }
        a.store(leftState->w);
        b.store(rightState->w);
    }
    leftState->w[kFmWordPrevDepth] = leftState->w[kFmWordDepth];
    rightState->w[kFmWordPrevDepth] = rightState->w[kFmWordDepth];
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
        {kTypeCodeAm, designAm, amKernel, amStereoKernel},
        {kTypeCodeFmSine, designFmSine, fmKernel, fmStereoKernel},
        {kTypeCodeFmTri, designFmTri, fmKernel, fmStereoKernel},
        {kTypeCodeFmSaw, designFmSaw, fmKernel, fmStereoKernel},
        {kTypeCodeFmSquare, designFmSquare, fmKernel, fmStereoKernel},
        {kTypeCodeResample, designResample, resampleKernel, nullptr},
    };
    return recipes;
}
