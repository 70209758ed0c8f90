// The processing driver: noise, the one-millisecond control-tick grid that
// runs independently of the host's block boundaries, the sub-blocks between
// ticks, and the dry/wet mix.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "dsp/random.h"
#include "plugin/mx_audio.h"
#include "plugin/nonfinite_recovery.h"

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

}  // namespace

void MxAudio::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (!inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    // The dry buffers hold kMaxBlockFrames frames; a longer block runs as
    // several blocks in a row.
    for (VstInt32 offset = 0; offset < sampleFrames;) {
        int count = (int)std::min<VstInt32>(sampleFrames - offset, kMaxBlockFrames);
        processPiece(inputs, outputs, offset, count);
        offset += count;
    }
}

void MxAudio::processPiece(float** inputs, float** outputs, int offset, int count) {
    float* left = outputs[0] + offset;
    float* right = outputs[1] + offset;

    // Both channels are copied before any output is written, so outputs that
    // are the inputs (in place) or overlap them still see the clean input.
    copyFrames(dryLeft, inputs[0] + offset, count);
    copyFrames(dryRight, inputs[1] + offset, count);

    if (param(kParamBypass) > 0.5f) {
        // Nothing else happens: no tick, no MIDI, every memory keeps its value.
        copyFrames(left, dryLeft, count);
        copyFrames(right, dryRight, count);
        return;
    }

    // The working signal is dry + noise, built in the output buffers; an
    // input buffer is written only where the host made it the output too.
    addNoise(left, right, count);

    float* pieceOutputs[2] = {left, right};
    int remaining = count;
    int position = 0;
    while (remaining != 0) {
        int k = truncToInt(tickCountdown);
        if (k > remaining) {
            tickCountdown -= (float)remaining;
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
        tickCountdown = effectiveSampleRate() / 1000.0f + (tickCountdown - (float)k);
        int64_t nextTick = (int64_t)offset + truncToInt((float)position + tickCountdown);
        dispatchMidi((int)std::min<int64_t>(nextTick, INT32_MAX));
        controlTick();
    }

    mixWithDry(left, right, count);
}

void MxAudio::addNoise(float* left, float* right, int count) {
    for (int start = 0; start < count; start += kNoiseChunkFrames) {
        int frames = std::min(kNoiseChunkFrames, count - start);
        // Left and right draw alternately, sample by sample.
        randomUniformFill(noiseScratch, 2 * frames, kNoiseLow, kNoiseHigh);
        for (int j = 0; j < frames; ++j) {
            left[start + j] = dryLeft[start + j] + noiseScratch[2 * j];
            right[start + j] = dryRight[start + j] + noiseScratch[2 * j + 1];
        }
    }
}

void MxAudio::mixWithDry(float* left, float* right, int count) {
    // Read once, after the block's last tick; not smoothed.
    float mix = param(kParamMix);
    float dryShare = 1.0f - mix;
    for (int j = 0; j < count; ++j) {
        left[j] = mix * left[j] + dryShare * dryLeft[j];
        right[j] = mix * right[j] + dryShare * dryRight[j];
    }
}

void MxAudio::processSubBlock(float** outputs, int start, int count) {
    float* left = outputs[0] + start;
    float* right = outputs[1] + start;
    // Read once per sub-block, so the routing can change at a tick and the
    // stage runs exactly once even while the value is being changed.
    float routing = param(kParamDistRout);
    if (routing <= 0.5f) distortion->process(left, right, count);
    kernel(left, count, &leftState);
    kernel(right, count, &rightState);
    if (routing > 0.5f) distortion->process(left, right, count);
}

void MxAudio::controlTick() {
    // A NaN or infinity that reached a memory would otherwise circulate there.
    recoverNonFiniteState(*this);
    int32_t code = filterTypeCodes[menuIndex(param(kParamFiltType), kFilterTypeCount)];
    bool typeChanged = code != lastTypeCode;
    if (typeChanged) {
        std::memset(&leftState, 0, sizeof leftState);
        std::memset(&rightState, 0, sizeof rightState);
    }

    float cutoff = param(kParamCutoff);
    float reso = param(kParamReso);
    float newCutoff =
        cutoff * kSmoothingNew + smoothedCutoff.load(std::memory_order_relaxed) * kSmoothingOld;
    float newReso =
        reso * kSmoothingNew + smoothedReso.load(std::memory_order_relaxed) * kSmoothingOld;
    smoothedCutoff.store(newCutoff, std::memory_order_relaxed);
    smoothedReso.store(newReso, std::memory_order_relaxed);

    float rate = effectiveSampleRate();
    bool redesign = std::fabs(cutoff - newCutoff) > kRedesignDistance ||
                    std::fabs(reso - newReso) > kRedesignDistance || typeChanged ||
                    !(rate == lastSampleRate);
    if (redesign) {
        kernel = designFilter(truncToInt(rate), code, newCutoff, newReso, &leftState);
        copyFilterDesign(&leftState, &rightState);
    }
    lastSampleRate = rate;
    lastTypeCode = code;

    distortion->setParameter(0, param(kParamDrive));
    // Menu entry k of the distortion menu is stored as (k + 0.5) / 100.
    float type = param(kParamDistType) * 100.0f * 0.9999f;
    distortion->setType((int8_t)truncToInt(type));
}
