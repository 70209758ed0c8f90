#include "dsp/distortion.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "dsp/fast_math.h"

const char distortionTypeNames[kDistortionTypeCount][32] = {
    "off", "Volume", "Tube amp", "Transistor", "Presence", "Hard clip", "Bitcrush", "Waveshape",
    "Pow2",
};

namespace {

// Every shaped type runs the same frame per sample: the input u, then twice
// s = pole·s + u with the shaper applied to each intermediate s, and the two
// shaped values combined into the output. Each type below supplies its
// per-call constants (computed once in the constructor), u, the shaper and
// the combination.

// Types 2..7 share the drive-dependent one-pole: input weight g, memory
// weight p = 1 - g.
struct DrivenPole {
    float g, pole;
    explicit DrivenPole(float drive) : g(1.0f - 0.9f * drive), pole(1.0f - g) {}
    float input(float x) const { return (x + 0.00001f) * g; }
};

struct TubeAmp : DrivenPole {
    float k, m;
    explicit TubeAmp(float drive)
        : DrivenPole(drive), k(50.0f * drive * drive * drive), m(1.0f + k / 4.0f) {}
    float shape(float s) const { return s * m / (1.0f + k * absBits(s)); }
    float combine(float y1, float y2) const { return (y1 + y2) * 0.5f; }
};

// Four times harder on the negative side, four times softer on the positive.
struct Transistor : DrivenPole {
    float k, m;
    explicit Transistor(float drive)
        : DrivenPole(drive), k(50.0f * drive * drive * drive), m(1.0f + k / 4.0f) {}
    float shape(float s) const {
        float side = s < 0.0f ? 4.0f : 0.25f;
        return s * m / (1.0f + k * side * absBits(s));
    }
    float combine(float y1, float y2) const { return (y1 + y2) * 0.5f; }
};

struct Presence : DrivenPole {
    float k, m;
    explicit Presence(float drive)
        : DrivenPole(drive), k(100.0f * drive * drive * drive), m(1.0f + k / 16.0f) {}
    float shape(float s) const { return s * m / (1.0f + k * s * s); }
    float combine(float y1, float y2) const { return (y1 + y2) * 0.5f; }
};

struct HardClip : DrivenPole {
    float c, outGain;
    explicit HardClip(float drive)
        : DrivenPole(drive), c(fastExp(-5.0f * drive)), outGain(fastExp(2.0f * drive) * 0.5f) {}
    float shape(float s) const { return clampRange(s, -c, c); }
    float combine(float y1, float y2) const { return (y1 + y2) * outGain; }
};

// Quantises on a square-root scale: sign·q²/Q with q = trunc(sqrt(Q·|s|)).
// The conversion saturates, so a huge or NaN product stays defined.
struct Bitcrush : DrivenPole {
    float q, rq;
    explicit Bitcrush(float drive)
        : DrivenPole(drive), q(4.0f * fastExp(6.0f * (1.0f - drive))), rq(1.0f / q) {}
    float shape(float s) const {
        float sign = s < 0.0f ? -1.0f : 1.0f;
        float level = (float)truncToInt(std::sqrt(sign * q * s));
        return sign * level * level * rq;
    }
    float combine(float y1, float y2) const { return y1 + y2; }
};

// s·cos(w·s) folds around zero; from |w·s| >= pi the fast cosine answers -1,
// so the curve turns into -s there.
struct Waveshape : DrivenPole {
    float w;
    explicit Waveshape(float drive) : DrivenPole(drive), w(fastExp(6.0f * drive) / 5.0f) {}
    float shape(float s) const { return s * fastCos(w * s); }
    float combine(float y1, float y2) const { return y1 + y2; }
};

// Fixed smoothing of 0.5 and an input gain A undone at the output; the
// square term makes the curve asymmetric.
struct Pow2 {
    float a;
    static constexpr float pole = 0.5f;
    explicit Pow2(float drive) : a(fastExp(8.0f * drive) * 0.1f) {}
    float input(float x) const { return (a * x + 0.00001f) * 0.5f; }
    float shape(float s) const { return (2.0f * s * s + s) / (absBits(s) + 1.0f); }
    float combine(float y1, float y2) const { return (y1 + y2) / a; }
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
// one loop and their two recursions overlap in the pipeline; the result is
// the same as the left block followed by the right block. Buffers that share
// memory are run in exactly that order.
template <class Shaper>
void runShaper(const Shaper& shaper, float* left, float* right, int count, float* memory) {
    float sl = memory[0], sr = memory[1];
    if (!overlaps(left, right, count)) {
        for (int i = 0; i < count; ++i) {
            left[i] = shapeSample(shaper, left[i], sl);
            right[i] = shapeSample(shaper, right[i], sr);
        }
    } else {
        for (int i = 0; i < count; ++i) left[i] = shapeSample(shaper, left[i], sl);
        for (int i = 0; i < count; ++i) right[i] = shapeSample(shaper, right[i], sr);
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

Distortion::Distortion() : drive(0.5f), rate(44100.0f), type(2) { reset(); }

void Distortion::reset() {
    memory[0] = 0.0f;
    memory[1] = 0.0f;
}

void Distortion::setSampleRate(float sampleRate) { rate = sampleRate; }

void Distortion::setType(int newType) { type = newType; }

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
