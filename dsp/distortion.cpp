#include "dsp/distortion.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "dsp/fast_math.h"
#include "dsp/shaper_lanes.h"

const char distortionTypeNames[kDistortionTypeCount][32] = {
    "off",       "Volume",   "Tube amp",  "Transistor", "Presence",
    "Hard clip", "Bitcrush", "Waveshape", "Pow2",
};

namespace {

// Every shaped type runs the same frame per sample: the input u, then twice
// s = pole·s + u with the shaper applied to each intermediate s, and the two
// shaped values combined into the output. Each type below supplies its
// per-call constants (computed once in the constructor), u, the shaper and
// the combination, each written once for a value type V: float for one
// value, __m128 for four at once with the same steps in every lane
// (shaper_lanes.h).

// Types 2..7 share the drive-dependent one-pole: input weight g, memory
// weight p = 1 - g.
struct DrivenPole {
    float g, pole;
    explicit DrivenPole(float drive) : g(1.0f - 0.9f * drive), pole(1.0f - g) {}
    template <class V>
    V input(V x) const {
        return (x + 0.00001f) * g;
    }
};

// The mean of the two shaped values.
struct HalfSum {
    template <class V>
    V combine(V y1, V y2) const {
        return (y1 + y2) * 0.5f;
    }
};

// Types 2..4 divide s·m by a term that grows with k = scale·drive³; m = 1 +
// k/divisor is their gain.
struct RationalCurve : DrivenPole, HalfSum {
    float k, m;
    RationalCurve(float drive, float scale, float divisor)
        : DrivenPole(drive), k(scale * drive * drive * drive), m(1.0f + k / divisor) {}
};

struct TubeAmp : RationalCurve {
    explicit TubeAmp(float drive) : RationalCurve(drive, 50.0f, 4.0f) {}
    template <class V>
    V shape(V s) const {
        return s * m / (1.0f + k * magnitudeBits(s));
    }
};

// Four times harder on the negative side, four times softer on the positive.
struct Transistor : RationalCurve {
    explicit Transistor(float drive) : RationalCurve(drive, 50.0f, 4.0f) {}
    template <class V>
    V shape(V s) const {
        V side = whereNegative(s, 4.0f, 0.25f);
        return s * m / (1.0f + k * side * magnitudeBits(s));
    }
};

struct Presence : RationalCurve {
    explicit Presence(float drive) : RationalCurve(drive, 100.0f, 16.0f) {}
    template <class V>
    V shape(V s) const {
        return s * m / (1.0f + k * s * s);
    }
};

struct HardClip : DrivenPole {
    float c, outGain;
    explicit HardClip(float drive)
        : DrivenPole(drive), c(fastExp(-5.0f * drive)), outGain(fastExp(2.0f * drive) * 0.5f) {}
    template <class V>
    V shape(V s) const {
        return clampedTo(s, -c, c);
    }
    template <class V>
    V combine(V y1, V y2) const {
        return (y1 + y2) * outGain;
    }
};

// Quantises on a square-root scale: sign·q²/Q with q = trunc(sqrt(Q·|s|)).
// The SSE conversion keeps a huge or NaN root defined (INT32_MIN).
struct Bitcrush : DrivenPole {
    float q, rq;
    explicit Bitcrush(float drive)
        : DrivenPole(drive), q(4.0f * fastExp(6.0f * (1.0f - drive))), rq(1.0f / q) {}
    template <class V>
    V shape(V s) const {
        V sign = whereNegative(s, -1.0f, 1.0f);
        V level = truncatedSse(squareRoot(sign * q * s));
        return sign * level * level * rq;
    }
    template <class V>
    V combine(V y1, V y2) const {
        return y1 + y2;
    }
};

// s·cos(w·s) folds around zero; from |w·s| >= pi the fast cosine answers -1,
// so the curve turns into -s there.
struct Waveshape : DrivenPole {
    float w;
    explicit Waveshape(float drive) : DrivenPole(drive), w(fastExp(6.0f * drive) / 5.0f) {}
    template <class V>
    V shape(V s) const {
        return s * fastCosine(w * s);
    }
    template <class V>
    V combine(V y1, V y2) const {
        return y1 + y2;
    }
};

// Fixed smoothing of 0.5 and an input gain A undone at the output; the
// square term makes the curve asymmetric.
struct Pow2 {
    float a;
    static constexpr float pole = 0.5f;
    explicit Pow2(float drive) : a(fastExp(8.0f * drive) * 0.1f) {}
    template <class V>
    V input(V x) const {
        return (a * x + 0.00001f) * 0.5f;
    }
    template <class V>
    V shape(V s) const {
        return (2.0f * s * s + s) / (magnitudeBits(s) + 1.0f);
    }
    template <class V>
    V combine(V y1, V y2) const {
        return (y1 + y2) / a;
    }
};

template <class Shaper>
inline float shapeSample(const Shaper& shaper, float x, float& s) {
    float u = shaper.input(x);
    s = shaper.pole * s + u;
    float y1 = shaper.shape(s);
    s = shaper.pole * s + u;
    float y2 = shaper.shape(s);
    return shaper.combine(y1, y2);
}

bool overlaps(const float* a, const float* b, int count) {
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    if (lo > hi) std::swap(lo, hi);
    return hi - lo < (uintptr_t)count * sizeof(float);
}

// The channels are independent, so when the buffers are apart both run in
// one loop, four frames per pass. The two recursions s = pole·s + u run side
// by side in lanes 0 and 1 (left, right), frame after frame, which is their
// whole dependency chain; the inputs before them and the sixteen shapes and
// eight combinations after them run four lanes at a time. Every lane does
// the scalar steps in their order, so the result is the same as the left
// block followed by the right block. Buffers that share memory run one
// sample at a time in exactly that order.
template <class Shaper>
void runShaper(const Shaper& shaper, float* left, float* right, int count, float* memory) {
    float sl = memory[0], sr = memory[1];
    int i = 0;
    if (!overlaps(left, right, count)) {
        const __m128 pole = _mm_set1_ps(shaper.pole);
        __m128 s = _mm_unpacklo_ps(_mm_set_ss(sl), _mm_set_ss(sr));
        // The two intermediate values of four frames, in lanes (left, right)
        // per frame. The recursion runs one pass ahead of the shaping, so
        // that its chain never waits behind a pass's shaping work.
        __m128 first[4], second[4];
        auto recurse = [&](int at) {
            __m128 ul = shaper.input(_mm_loadu_ps(left + at));
            __m128 ur = shaper.input(_mm_loadu_ps(right + at));
            // Frames 0 and 1, then 2 and 3, in lanes (left, right, left, right).
            __m128 u01 = _mm_unpacklo_ps(ul, ur), u23 = _mm_unpackhi_ps(ul, ur);
            __m128 u[4] = {u01, _mm_movehl_ps(u01, u01), u23, _mm_movehl_ps(u23, u23)};
            for (int f = 0; f < 4; ++f) {
                first[f] = _mm_add_ps(_mm_mul_ps(pole, s), u[f]);
                s = second[f] = _mm_add_ps(_mm_mul_ps(pole, first[f]), u[f]);
            }
        };
        if (count >= 4) recurse(0);
        for (; i + 4 <= count; i += 4) {
            __m128 a01 = _mm_movelh_ps(first[0], first[1]),
                   b01 = _mm_movelh_ps(second[0], second[1]);
            __m128 a23 = _mm_movelh_ps(first[2], first[3]),
                   b23 = _mm_movelh_ps(second[2], second[3]);
            if (i + 8 <= count) recurse(i + 4);
            __m128 y01 = shaper.combine(shaper.shape(a01), shaper.shape(b01));
            __m128 y23 = shaper.combine(shaper.shape(a23), shaper.shape(b23));
            _mm_storeu_ps(left + i, _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(right + i, _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        sl = _mm_cvtss_f32(s);
        sr = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)));
        for (; i < count; ++i) {
            left[i] = shapeSample(shaper, left[i], sl);
            right[i] = shapeSample(shaper, right[i], sr);
        }
    } else {
        for (; i < count; ++i) left[i] = shapeSample(shaper, left[i], sl);
        for (i = 0; i < count; ++i) right[i] = shapeSample(shaper, right[i], sr);
    }
    memory[0] = sl;
    memory[1] = sr;
}

void runVolume(float drive, float* left, float* right, int count) {
    const float gain = fastExp(4.0f * drive - 2.0f);
    for (int i = 0; i < count; ++i) left[i] *= gain;
    for (int i = 0; i < count; ++i) right[i] *= gain;
}

}  // namespace

Distortion::Distortion() : drive(0.5f), rate(44100.0f), type(2) {
    reset();
}

void Distortion::reset() {
    memory[0] = 0.0f;
    memory[1] = 0.0f;
}

void Distortion::setSampleRate(float sampleRate) {
    rate = sampleRate;
}

void Distortion::setType(int newType) {
    type = newType;
}

void Distortion::setParameter(int index, float value) {
    if (index == 0) drive = value;
}

void Distortion::getParameterName(int index, char* text) {
    if (index == 0) std::memcpy(text, "Drive", 6);
}

void Distortion::process(float* left, float* right, int count) {
    if (count <= 0 || type < 1 || type > 8) return;
    const float d = drive;
    if (type == 1) return runVolume(d, left, right, count);
    if (type == 8) return runShaper(Pow2(d), left, right, count, memory);
    // Types 2..7 pass the signal (and keep their memory) at negligible drive;
    // a NaN drive counts as negligible too.
    if (!(d > 0.0001f)) return;
    switch (type) {
        case 2:
            return runShaper(TubeAmp(d), left, right, count, memory);
        case 3:
            return runShaper(Transistor(d), left, right, count, memory);
        case 4:
            return runShaper(Presence(d), left, right, count, memory);
        case 5:
            return runShaper(HardClip(d), left, right, count, memory);
        case 6:
            return runShaper(Bitcrush(d), left, right, count, memory);
        default:
            return runShaper(Waveshape(d), left, right, count, memory);
    }
}
