// The processing driver: noise, the one-millisecond control-tick grid that
// runs independently of the host's block boundaries, the sub-blocks between
// ticks, and the dry/wet mix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/dry_wet_mix.h"
#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "dsp/random.h"
#include "engine/engine.h"
#include "engine/menu_values.h"
#include "engine/nonfinite_recovery.h"

namespace {

// The ±0.00001 of noise added to the input keeps the filters' feedback away
// from denormal numbers even on silent input.
constexpr float kNoiseLow = -0.00001f;
constexpr float kNoiseHigh = 0.00001f;

// Cutoff and resonance move 2 % of the way to their targets per tick, and
// the filter is redesigned while they are further than this from it.
constexpr float kSmoothingNew = 0.02f;
constexpr float kSmoothingOld = 0.98f;
constexpr float kRedesignDistance = 0.001f;

void copyFrames(float* target, const float* source, int count) {
    std::memcpy(target, source, sizeof(float) * (size_t)count);
}

// Whether two stretches of count samples share any memory.
bool overlaps(const float* a, const float* b, int count) {
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    if (lo > hi) std::swap(lo, hi);
    return hi - lo < (uintptr_t)count * sizeof(float);
}

// Whether two stretches are the same stretch or share no memory.
bool sameOrApart(const float* a, const float* b, int count) {
    return a == b || !overlaps(a, b, count);
}

}  // namespace

void Engine::process(const float* const* inputs, float* const* outputs, int frames) {
    if (!inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    // The dry buffers hold kMaxBlockFrames frames; a longer block runs as
    // several blocks in a row. The last piece knows whether its ticks left
    // messages in the queue; an empty queue has no offsets to move.
    bool midiPending = false;
    for (int offset = 0; offset < frames;) {
        int count = std::min(frames - offset, kMaxBlockFrames);
        midiPending = processPiece(inputs, outputs, offset, count);
        offset += count;
    }
    if (midiPending) endMidiBlock(state->midiQueue, frames);
}

bool Engine::processPiece(const float* const* inputs, float* const* outputs, int offset,
                          int count) {
    DriverState& s = *state;
    const float* inLeft = inputs[0] + offset;
    const float* inRight = inputs[1] + offset;
    float* left = outputs[0] + offset;
    float* right = outputs[1] + offset;

    // The clean input is kept in the dry buffers before any output is
    // written, so outputs that are the inputs (in place) or overlap them
    // still see it. The copy stays even where Mix is 1: Mix is read only
    // after the block's last tick, and the mix formula needs dry then too
    // (see mixWithDry).
    if (signalParam(kParamBypass) > 0.5f) {
        // Nothing else happens: no tick, no MIDI, every memory keeps its value.
        copyFrames(s.dryLeft, inLeft, count);
        copyFrames(s.dryRight, inRight, count);
        copyFrames(left, s.dryLeft, count);
        copyFrames(right, s.dryRight, count);
        return true;
    }

    // The working signal is dry + noise, built in the output buffers; an
    // input buffer is written only where the host made it the output too.
    // Where every output is an input or apart from both, one pass reads the
    // input, keeps it and writes it with its noise; stretches that partly
    // overlap are copied whole first.
    if (!overlaps(left, right, count) && sameOrApart(left, inLeft, count) &&
        sameOrApart(left, inRight, count) && sameOrApart(right, inLeft, count) &&
        sameOrApart(right, inRight, count)) {
        copyAndAddRandomUniformStereo(inLeft, inRight, s.dryLeft, s.dryRight, left, right, count,
                                      kNoiseLow, kNoiseHigh);
    } else {
        copyFrames(s.dryLeft, inLeft, count);
        copyFrames(s.dryRight, inRight, count);
        addNoise(left, right, count);
    }

    // Messages enter the queue only through queueMidiMessage, which a face
    // calls between blocks on this same thread: a queue empty now stays
    // empty for the whole piece, and the ticks skip dispatchMidi (which would
    // find nothing) instead of scanning its 256 entries every millisecond.
    bool midiPending = anyMidiPending(s.midiQueue);

    float* const pieceOutputs[2] = {left, right};
    int remaining = count;
    int position = 0;
    while (remaining != 0) {
        int k = truncToInt(s.tickCountdown);
        if (k > remaining) {
            s.tickCountdown -= (float)remaining;
            processSubBlock(pieceOutputs, position, remaining);
            break;
        }
        remaining -= k;
        if (k != 0) {
            processSubBlock(pieceOutputs, position, k);
            position += k;
        }
        // The fraction left over from one tick carries into the next: at
        // 44100 Hz ticks fall 44 or 45 samples apart, 44.1 on average.
        s.tickCountdown = effectiveSampleRate() / 1000.0f + (s.tickCountdown - (float)k);
        if (midiPending) {
            int64_t nextTick = (int64_t)offset + truncToInt((float)position + s.tickCountdown);
            dispatchMidi((int)std::min<int64_t>(nextTick, INT32_MAX));
            midiPending = anyMidiPending(s.midiQueue);
        }
        controlTick();
    }

    mixWithDry(left, right, count);
    return midiPending;
}

void Engine::addNoise(float* left, float* right, int count) {
    DriverState& s = *state;
    // Left and right draw alternately, sample by sample. Outputs that share
    // memory (a host passing one buffer twice) are written one sample at a
    // time in that order.
    if (!overlaps(left, right, count)) {
        addRandomUniformStereo(s.dryLeft, s.dryRight, left, right, count, kNoiseLow, kNoiseHigh);
        return;
    }
    for (int j = 0; j < count; ++j) {
        left[j] = s.dryLeft[j] + randomUniform(kNoiseLow, kNoiseHigh);
        right[j] = s.dryRight[j] + randomUniform(kNoiseLow, kNoiseHigh);
    }
}

// Every value of Mix runs the full formula, 1 and 0 included: with Mix 1 the
// dry term is 0 × dry, which is not nothing. It turns a −0 output into +0
// (the bit crusher's output for small negative values is −0) unless dry is
// negative, and gives NaN where dry is infinite. In vector lanes where the
// outputs are apart, the same two products and one sum per sample.
void Engine::mixWithDry(float* left, float* right, int count) {
    const DriverState& s = *state;
    // Read once, after the block's last tick; not smoothed.
    float mix = signalParam(kParamMix);
    float dryShare = 1.0f - mix;
    if (overlaps(left, right, count))
        mixWithDryPlain(left, right, s.dryLeft, s.dryRight, count, mix, dryShare);
    else
        mixWithDryStereo(left, right, s.dryLeft, s.dryRight, count, mix, dryShare);
}

void Engine::processSubBlock(float* const* outputs, int start, int count) {
    DriverState& s = *state;
    float* left = outputs[0] + start;
    float* right = outputs[1] + start;
    // Read once per sub-block, so the routing can change at a tick and the
    // stage runs exactly once even while the value is being changed.
    float routing = signalParam(kParamDistRout);
    if (routing <= 0.5f) s.distortion->process(left, right, count);
    if (s.kernel != s.stereoKernelOwner) {
        s.stereoKernelOwner = s.kernel;
        s.stereoKernel = stereoKernelOf(s.kernel);
    }
    // Both channels in one pass when the kernel has a stereo form and the
    // stretches are apart: the same bits as left, then right.
    if (s.stereoKernel && !overlaps(left, right, count)) {
        s.stereoKernel(left, right, count, &s.leftState, &s.rightState);
    } else {
        s.kernel(left, count, &s.leftState);
        s.kernel(right, count, &s.rightState);
    }
    if (routing > 0.5f) s.distortion->process(left, right, count);
}

void Engine::controlTick() {
    DriverState& s = *state;
    // A NaN, an infinity or a value too large for the stages after it that
    // reached a memory would otherwise circulate there.
    recoverNonFiniteState(*this);
    int32_t code = filterTypeCodes[menuIndex(signalParam(kParamFiltType), kFilterTypeCount)];
    bool typeChanged = code != s.lastTypeCode;
    if (typeChanged) {
        std::memset(&s.leftState, 0, sizeof s.leftState);
        std::memset(&s.rightState, 0, sizeof s.rightState);
    }

    float cutoff = signalParam(kParamCutoff);
    float reso = signalParam(kParamReso);
    float newCutoff =
        cutoff * kSmoothingNew + s.smoothedCutoff.load(std::memory_order_relaxed) * kSmoothingOld;
    float newReso =
        reso * kSmoothingNew + s.smoothedReso.load(std::memory_order_relaxed) * kSmoothingOld;
    s.smoothedCutoff.store(newCutoff, std::memory_order_relaxed);
    s.smoothedReso.store(newReso, std::memory_order_relaxed);

    float rate = effectiveSampleRate();
    bool redesign = std::fabs(cutoff - newCutoff) > kRedesignDistance ||
                    std::fabs(reso - newReso) > kRedesignDistance || typeChanged ||
                    !(rate == s.lastSampleRate);
    if (redesign) {
        s.kernel = designFilter(truncToInt(rate), code, newCutoff, newReso, &s.leftState);
        copyFilterDesign(&s.leftState, &s.rightState);
    }
    s.lastSampleRate = rate;
    s.lastTypeCode = code;

    s.distortion->setParameter(0, signalParam(kParamDrive));
    s.distortion->setType((int8_t)scaledMenuIndex(signalParam(kParamDistType)));
}
