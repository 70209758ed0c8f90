#include "dsp/biquad.h"

#include <cmath>

#include "dsp/biquad_section_locals.h"
#include "dsp/channel_lanes.h"
#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_recipes.h"
#include "dsp/section_wavefront.h"

namespace {

// Library functions in double precision, rounded once, so that every build
// (Linux and Windows runtimes alike) produces the same bits.
float libTan(float x) {
    return (float)std::tan((double)x);
}
float libSinh(float x) {
    return (float)std::sinh((double)x);
}
float libPow(float x, float y) {
    return (float)std::pow((double)x, (double)y);
}

struct SectionCoefficients {
    float b0, b1, b2, a0, a1, a2;
};

// The four bilinear shapes share b1 = a1 = 2(K² - 1) and differ only in the
// K-terms: numerator 1 ± n·K + K², denominator 1 ± d·K + K², where nK and dK
// are the n·K and d·K products already formed in their written order.
SectionCoefficients bilinearPeak(float K, float nK, float dK) {
    float K2 = K * K;
    float middle = 2.0f * (K2 - 1.0f);
    return {1.0f + nK + K2, middle, 1.0f - nK + K2, 1.0f + dK + K2, middle, 1.0f - dK + K2};
}

// Bandwidth in octaves to the RBJ alpha: s·sinh(ln2/2 · BW · w0 / sin w0).
float alphaOf(float s, float bandwidth, float f) {
    return s * libSinh(2.177586f * bandwidth * f / s);
}

}  // namespace

void designBiquadSection(int type, float pos, float amount, float* out, int sampleRate) {
    float g = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
    float f = normalizedCutoff(pos, sampleRate);
    if (f < 0.0001f) f = 0.0001f;
    if (f > 0.45f) f = 0.45f;

    SectionCoefficients s{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    switch (type) {
        case kSectionLowPass: {
            float K = libTan(3.14159f * f);
            float Q = 0.75f * fastExp(5.0f * g * g);
            float K2 = K * K;
            s = {K2, 2.0f * K * K, K2, 1.0f + K / Q + K2, 2.0f * (K2 - 1.0f), 1.0f - K / Q + K2};
            break;
        }
        case kSectionBandCut: {
            float K = libTan(3.14159f * f);
            float E = fastExp(3.0f * g);
            s = bilinearPeak(K, K / E, 18.0f * K / E);
            break;
        }
        case kSectionPeakQ4: {
            float K = libTan(3.14159f * f);
            float V = fastExp(5.0f * g * g);
            s = bilinearPeak(K, 0.25f * V * K, 0.25f * K);
            break;
        }
        case kSectionPeakQ10: {
            float K = libTan(3.14159f * f);
            float V = fastExp(3.0f * g);
            s = bilinearPeak(K, V * K / 10.0f, K / 10.0f);
            break;
        }
        case kSectionPeakQ1: {
            float K = libTan(3.14159f * f);
            float V = fastExp(5.0f * g * g);
            s = bilinearPeak(K, V * K, K);
            break;
        }
        case kSectionHighPass:
        case kSectionBandPass:
        case kSectionAllPass: {
            float w0 = 6.28318f * f;
            float sn = fastSin(w0);
            float co = fastCos(w0);
            float bandwidth = type == kSectionHighPass   ? 1.7f - 1.65f * g
                              : type == kSectionBandPass ? 2.0f - 1.9f * g
                                                         : 1.0f - 0.999f * std::sqrt(g);
            float alpha = alphaOf(sn, bandwidth, f);
            float a0 = 1.0f + alpha, a1 = -2.0f * co, a2 = 1.0f - alpha;
            if (type == kSectionHighPass)
                s = {(1.0f + co) / 2.0f, -(1.0f + co), (1.0f + co) / 2.0f, a0, a1, a2};
            else if (type == kSectionBandPass)
                s = {sn / 2.0f, 0.0f, -sn / 2.0f, a0, a1, a2};
            else
                s = {1.0f - alpha, -2.0f * co, 1.0f + alpha, a0, a1, a2};
            break;
        }
        case kSectionLowShelf:
        case kSectionHighShelf: {
            float w0 = 6.28318f * f;
            float sn = fastSin(w0);
            float co = fastCos(w0);
            float A = libPow(10.0f, fastExp(3.0f * g) / 40.0f);
            float beta = std::sqrt(2.0f * A) * sn;
            if (type == kSectionLowShelf)
                s = {A * ((A + 1.0f) - (A - 1.0f) * co + beta),
                     2.0f * A * ((A - 1.0f) - (A + 1.0f) * co),
                     A * ((A + 1.0f) - (A - 1.0f) * co - beta),
                     (A + 1.0f) + (A - 1.0f) * co + beta,
                     -2.0f * ((A - 1.0f) + (A + 1.0f) * co),
                     (A + 1.0f) + (A - 1.0f) * co - beta};
            else
                s = {A * ((A + 1.0f) + (A - 1.0f) * co + beta),
                     -2.0f * A * ((A - 1.0f) + (A + 1.0f) * co),
                     A * ((A + 1.0f) + (A - 1.0f) * co - beta),
                     (A + 1.0f) - (A - 1.0f) * co + beta,
                     2.0f * ((A - 1.0f) - (A + 1.0f) * co),
                     (A + 1.0f) - (A - 1.0f) * co - beta};
            break;
        }
        default:
            break;
    }

    out[0] = s.b0 / s.a0;
    out[1] = s.b1 / s.a0;
    out[2] = s.b2 / s.a0;
    out[3] = -(s.a1 / s.a0);
    out[4] = -(s.a2 / s.a0);
}

// The kernels keep both sections' coefficients and memory words in locals
// for the whole call (biquad_section_locals.h) and store the memory back
// once at the end; the arithmetic
// per sample is exactly the section recursion in its written order. Each
// body runs on one channel or, as the stereo form, on both at once
// (channel_lanes.h).

namespace {

template <class Channels>
void runSeries(const Channels& io, int count) {
    using T = typename Channels::Value;
    SectionLocals<Channels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<Channels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        T x = io.load(i) + 1e-6f;
        T y1 = a.c0 * x + a.p1 + a.p3;
        a.p3 = a.p2;
        T y2 = b.c0 * y1 + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * y2 + b.c1 * y1;
        b.p2 = b.c4 * y2 + b.c2 * y1;
        a.p1 = a.c3 * y1 + a.c1 * x;
        a.p2 = a.c4 * y1 + a.c2 * x;
        io.store(i, y2 * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

template <class Channels>
void runParallel(const Channels& io, int count) {
    using T = typename Channels::Value;
    SectionLocals<Channels> a = loadSection(io, kBiquadSectionA, kBiquadMemoryA);
    SectionLocals<Channels> b = loadSection(io, kBiquadSectionB, kBiquadMemoryB);
    const T gain = io.word(kWordGain);
    for (int i = 0; i < count; ++i) {
        T x = io.load(i) + 1e-6f;
        T yb = b.c0 * x + b.p1 + b.p3;
        b.p3 = b.p2;
        b.p1 = b.c3 * yb + b.c1 * x;
        b.p2 = b.c4 * yb + b.c2 * x;
        T ya = a.c0 * x + a.p1 + a.p3;
        a.p3 = a.p2;
        a.p1 = a.c3 * ya + a.c1 * x;
        a.p2 = a.c4 * ya + a.c2 * x;
        io.store(i, (yb + ya) * gain);
    }
    storeSectionMemory(io, kBiquadMemoryA, a);
    storeSectionMemory(io, kBiquadMemoryB, b);
}

}  // namespace

void biquadSeriesKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runSeries(OneChannel{samples, state}, count);
}

// Both channels and both sections in the four lanes of one register, section
// B a sample behind section A (section_wavefront.h).
void biquadSeriesStereoKernel(float* left, float* right, int count, FilterState* leftState,
                              FilterState* rightState) {
    if (count <= 0) return;
    const __m128 gain = gainLanes(leftState, rightState);
    runSectionWavefront(left, right, count, leftState, rightState,
                        [gain](__m128, __m128, __m128 y, float* l, float* r, int i) {
                            storeHighPair(l, r, i, y * gain);
                        });
}

void biquadParallelKernel(float* samples, int count, FilterState* state) {
    if (count > 0) runParallel(OneChannel{samples, state}, count);
}

// Both channels and both sections in the four lanes of one register; both
// sections take the same input, so every lane runs on the same frame.
void biquadParallelStereoKernel(float* left, float* right, int count, FilterState* leftState,
                                FilterState* rightState) {
    if (count <= 0) return;
    SectionLanes s = loadSectionLanes(leftState, rightState);
    const __m128 gain = gainLanes(leftState, rightState);
    const __m128 offset = _mm_set1_ps(1e-6f);
    for (int i = 0; i < count; ++i) {
        __m128 x = framePair(left, right, i) + offset;
        __m128 y = stepSections(s, _mm_movelh_ps(x, x));
        // Section B's output (lanes 2, 3) plus section A's (lanes 0, 1).
        storeLowPair(left, right, i, (_mm_movehl_ps(y, y) + y) * gain);
    }
    storeSectionLanes(leftState, rightState, s);
}

// ---------------------------------------------------------------------------
// Design recipes. c and r are the clamped cutoff and resonance. Every
// expression is evaluated in single precision, left to right as written.

namespace {

void sectionA(FilterState* s, int type, float pos, float amount, int sr) {
    designBiquadSection(type, pos, amount, s->w + kBiquadSectionA, sr);
}

void sectionB(FilterState* s, int type, float pos, float amount, int sr) {
    designBiquadSection(type, pos, amount, s->w + kBiquadSectionB, sr);
}

// Section A designed once and copied into section B.
void sectionTwice(FilterState* s, int type, float pos, float amount, int sr) {
    sectionA(s, type, pos, amount, sr);
    for (int i = 0; i < 5; ++i) s->w[kBiquadSectionB + i] = s->w[kBiquadSectionA + i];
}

void finish(FilterState* s, float gain, float stateClass = 0.0f) {
    s->w[kWordStateClass] = stateClass;
    s->w[kWordGain] = gain;
}

// The resonance bent by the cutoff: full at the top of the range, e^-1
// (fast exponential: about 0.37) at the bottom.
float bentResonance(float r, float c) {
    return r * fastExp(-(1.0f - c));
}

// The same, bent half as much.
float halfBentResonance(float r, float c) {
    return r * fastExp(-0.5f * (1.0f - c));
}

// "EQ Peak 1" and "EQ Peak 2": the peaks' own boost compensated.
float peakPairGain(float r) {
    return fastExp(-5.0f * r * r) * fastExp(-5.0f * r * r) * (1.0f + r) * (1.0f + r);
}

// First and second formant positions of the "VOC IEAOU" sweeps.
float ieaouFirst(float c, float r) {
    return 0.66f - 0.17f * c + 0.14f * r - 0.02f;
}
float ieaouSecond(float c, float r) {
    return 0.3f - 0.62f * c * c + 0.62f * c + 0.14f * r - 0.02f;
}

// The single-vowel filters: two band-passes moved together by the cutoff,
// the second one raised by the resonance.
void vowel(FilterState* s, float c, float r, int sr, float first, float second) {
    sectionA(s, kSectionBandPass, 0.1f * c + first - 0.05f, 0.9f, sr);
    sectionB(s, kSectionBandPass, 0.1f * c + second - 0.05f + 0.06f * r - 0.03f, 0.9f, sr);
    finish(s, 0.6f);
}

constexpr FilterRecipe kBiquadRecipes[] = {
    {0,  // "LP 30dB"
     [](FilterState* s, float c, float r, int sr) {
         float r1 = bentResonance(r, c);
         sectionTwice(s, kSectionLowPass, c, r1, sr);
         finish(s, (1.0f + r1) * fastExp(-5.0f * r1 * r1));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {1,  // "HP 30dB"
     [](FilterState* s, float c, float r, int sr) {
         float rh = halfBentResonance(r, c);
         sectionTwice(s, kSectionHighPass, c, rh, sr);
         finish(s, 1.0f - 0.9f * rh);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {2,  // "BP 15dB"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionBandPass, c, r, sr);
         finish(s, 4.0f * (1.0f + r) * fastExp(-5.0f * r * r));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {3,  // "BR"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionBandCut, c, r, sr);
         finish(s, 1.3f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {4,  // "EQ Peak 1"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionPeakQ4, c, r, sr);
         finish(s, peakPairGain(r));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {6,  // "EQ Low shelf"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionLowShelf, c, r, sr);
         finish(s, (1.0f + r) * fastExp(-5.0f * r * r));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {7,  // "EQ Hi shelf"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionHighShelf, c, r, sr);
         finish(s, (1.0f + r) * fastExp(-5.0f * r * r));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {8,  // "LP Fat"
     [](FilterState* s, float c, float r, int sr) {
         float rf = r * (float)std::exp((double)-(1.0f - c));
         sectionA(s, kSectionLowPass, c, std::sqrt(rf), sr);
         sectionB(s, kSectionLowPass, c + (1.2f - rf) * 0.084f, 0.45f * rf + 0.55f, sr);
         finish(s, fastExp(-5.0f * rf * rf));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {10,  // "LP Fat oct"
     [](FilterState* s, float c, float r, int sr) {
         float r1 = bentResonance(r, c);
         sectionA(s, kSectionLowPass, c, 0.9f * r1, sr);
         sectionB(s, kSectionLowPass, c + 0.114f, 0.4f * r1 + 0.6f, sr);
         finish(s, (1.0f + r1) * fastExp(-3.0f * r1 * r1));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {11,  // "M-Shape"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionHighPass, c - r / 2.0f, 0.7f, sr);
         sectionB(s, kSectionLowPass, c + r / 2.0f, 0.5f, sr);
         finish(s, 0.7f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {12,  // "EQ Peak 2"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionPeakQ1, c, r, sr);
         finish(s, peakPairGain(r));
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {15,  // "W-Shape"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionBandPass, c - r / 2.0f, 0.8f, sr);
         sectionB(s, kSectionBandPass, c + r / 2.0f, 0.8f, sr);
         finish(s, 1.0f, 1.0f);
     },
     biquadParallelKernel, biquadParallelStereoKernel},
    {16,  // "EQ Loudness"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionLowShelf, 0.3f, c, sr);
         sectionB(s, kSectionHighShelf, 0.8f, r, sr);
         finish(s, 1.0f - 0.4f * r - 0.4f * c);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {17,  // "VOC IEAOU 1"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionPeakQ10, ieaouFirst(c, r), 0.7f, sr);
         sectionB(s, kSectionPeakQ10, ieaouSecond(c, r), 0.7f, sr);
         finish(s, 0.6f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {18,  // "VOC A"
     [](FilterState* s, float c, float r, int sr) { vowel(s, c, r, sr, 0.46f, 0.56f); },
     biquadParallelKernel, biquadParallelStereoKernel},
    {19,  // "VOC U"
     [](FilterState* s, float c, float r, int sr) { vowel(s, c, r, sr, 0.32f, 0.5f); },
     biquadParallelKernel, biquadParallelStereoKernel},
    {20,  // "VOC E"
     [](FilterState* s, float c, float r, int sr) { vowel(s, c, r, sr, 0.39f, 0.7f); },
     biquadParallelKernel, biquadParallelStereoKernel},
    {21,  // "VOC I"
     [](FilterState* s, float c, float r, int sr) { vowel(s, c, r, sr, 0.31f, 0.77f); },
     biquadParallelKernel, biquadParallelStereoKernel},
    {22,  // "VOC O"
     [](FilterState* s, float c, float r, int sr) { vowel(s, c, r, sr, 0.38f, 0.5f); },
     biquadParallelKernel, biquadParallelStereoKernel},
    {26,  // "LP Elliptic"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionLowPass, c, 0.2f * r + 0.15f, sr);
         sectionB(s, kSectionLowPass, c + 0.114f * (r + 1.0f), 0.3f * r + 0.6f, sr);
         finish(s, 1.0f - 0.25f * r);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {27,  // "HP Elliptic"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionHighPass, c, 0.4f * r, sr);
         sectionB(s, kSectionHighPass, c - 0.114f * (r + 1.0f), 0.2f * r + 0.8f, sr);
         finish(s, 1.0f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {65,  // "Allpass"
     [](FilterState* s, float c, float r, int sr) {
         sectionTwice(s, kSectionAllPass, c, bentResonance(r, c), sr);
         finish(s, 1.0f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {66,  // "EQ Block"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionHighPass, c - r / 2.0f, 0.1f, sr);
         sectionB(s, kSectionLowPass, c + r / 2.0f, 0.2f, sr);
         finish(s, 1.0f);
     },
     biquadSeriesKernel, biquadSeriesStereoKernel},
    {70,  // "VOC IEAOU 2"
     [](FilterState* s, float c, float r, int sr) {
         sectionA(s, kSectionBandPass, ieaouFirst(c, r), 0.9f, sr);
         sectionB(s, kSectionBandPass, ieaouSecond(c, r), 0.9f, sr);
         finish(s, 0.6f);
     },
     biquadParallelKernel, biquadParallelStereoKernel},
};

}  // namespace

std::span<const FilterRecipe> biquadRecipes() {
    return kBiquadRecipes;
}
