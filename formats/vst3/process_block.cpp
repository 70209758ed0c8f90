// One process call: the host's parameter changes at their sample offsets,
// the block through the engine, and the changes the host must hear of.
#include <cmath>
#include <cstring>

#include "formats/vst3/host_values.h"
#include "formats/vst3/vst3_effect.h"

using namespace vst3;

namespace {

constexpr uint32_t kAllParameters = (1u << kParamCount) - 1;
constexpr uint32_t kProgramBit = 1u << kParamCount;
constexpr int kMaxQueues = 4096;

// A normalized value as a 7-bit MIDI data byte.
int8_t dataByte(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 1.0) return 127;
    return (int8_t)std::lround(value * 127.0);
}

// Clears the channels an output bus has of the first two and flags them
// silent.
void writeSilence(AudioBusBuffers& bus, float* const channels[2], int32_t frames) {
    uint64 silent = 0;
    for (int c = 0; c < 2; ++c) {
        if (!channels[c]) continue;
        std::memset(channels[c], 0, (size_t)frames * sizeof(float));
        silent |= (uint64)1 << c;
    }
    bus.silenceFlags = silent;
}

}  // namespace

// Collects every point of every queue, offsets limited to the block, in
// offset order (points of one offset keep the host's order). A queue that
// no longer fits keeps only its last point, the value it ends the block on.
int Vst3Effect::gatherChanges(IParameterChanges* input, int32_t frames) {
    if (!input) return 0;
    int queues = input->getParameterCount();
    if (queues > kMaxQueues) queues = kMaxQueues;
    int count = 0;
    const int32_t lastFrame = frames > 0 ? frames - 1 : 0;
    for (int q = 0; q < queues; ++q) {
        IParamValueQueue* queue = input->getParameterData(q);
        if (!queue) continue;
        const ParamID id = queue->getParameterId();
        int points = queue->getPointCount();
        if (points <= 0) continue;
        int first = points <= kMaxChanges - count ? 0 : points - 1;
        for (int p = first; p < points && count < kMaxChanges; ++p) {
            int32 offset = 0;
            ParamValue value = 0.0;
            if (queue->getPoint(p, offset, value) != kResultOk) continue;
            if (offset < 0) offset = 0;
            if (offset > lastFrame) offset = lastFrame;
            // Insertion keeps the order stable and the array sorted.
            int at = count++;
            while (at > 0 && changes[at - 1].offset > offset) {
                changes[at] = changes[at - 1];
                --at;
            }
            changes[at] = Change{offset, id, value};
        }
    }
    return count;
}

void Vst3Effect::applyChange(const Change& change) {
    if (change.id < (uint32_t)kParamCount) {
        effectEngine.setParameter((int)change.id, engineValueOf((int)change.id, change.value));
    } else if (change.id == kProgramParamId) {
        double program = std::floor(change.value * (kProgramCount - 1) + 0.5);
        if (program >= 0.0 && program < kProgramCount) {
            effectEngine.selectProgram((int)program);
            unreported.fetch_or(kAllParameters, std::memory_order_relaxed);
        }
    }
}

void Vst3Effect::queueMidiInput(const Change& change, int controller) {
    if (controller == kProgramChangeController)
        effectEngine.queueMidiMessage(0xC0, dataByte(change.value), 0, change.offset);
    else
        effectEngine.queueMidiMessage(0xB0, (int8_t)controller, dataByte(change.value),
                                      change.offset);
}

tresult VST3_CALL Vst3Effect::process(ProcessData& data) {
    if (data.symbolicSampleSize != kSample32) return kInvalidArgument;
    const int32_t frames = data.numSamples > 0 ? data.numSamples : 0;
    const int count = gatherChanges(data.inputParameterChanges, frames);

    // MIDI inputs go to the engine's queue first, with their offsets from
    // the block's start, as a VST 2.4 host's events before processReplacing.
    for (int i = 0; i < count; ++i) {
        int controller = 0;
        if (isMidiInputId(changes[i].id, controller)) queueMidiInput(changes[i], controller);
    }

    // The output is written in every call. Without a usable input (an
    // inactive input bus: no bus, or a bus of no channels) the engine plays
    // silence, so its tail goes on; an output the engine cannot play into
    // (fewer than two channels) is cleared and flagged silent.
    AudioBusBuffers* outBus = frames > 0 && data.numOutputs > 0 ? data.outputs : nullptr;
    float* out[2] = {nullptr, nullptr};
    if (outBus && outBus->channelBuffers32) {
        const int32 channels = outBus->numChannels < 2 ? outBus->numChannels : 2;
        for (int32 c = 0; c < channels; ++c) out[c] = outBus->channelBuffers32[c];
    }
    const bool runAudio = out[0] && out[1];
    if (outBus && !runAudio) writeSilence(*outBus, out, frames);
    const float* in[2] = {nullptr, nullptr};
    if (runAudio) {
        outBus->silenceFlags = 0;
        const AudioBusBuffers* inBus = data.numInputs > 0 ? data.inputs : nullptr;
        if (inBus && inBus->numChannels >= 2 && inBus->channelBuffers32) {
            in[0] = inBus->channelBuffers32[0];
            in[1] = inBus->channelBuffers32[1];
        }
    }
    const bool silentInput = !in[0] || !in[1];

    // The block in pieces between the offsets of parameter changes; silent
    // input is a cleared output played in place.
    int32_t position = 0;
    auto runUntil = [&](int32_t end) {
        if (!runAudio || end <= position) return;
        const size_t bytes = (size_t)(end - position) * sizeof(float);
        if (silentInput) {
            std::memset(out[0] + position, 0, bytes);
            std::memset(out[1] + position, 0, bytes);
        }
        const float* pieceIn[2] = {(silentInput ? out[0] : in[0]) + position,
                                   (silentInput ? out[1] : in[1]) + position};
        float* pieceOut[2] = {out[0] + position, out[1] + position};
        insideBlock.store(true, std::memory_order_relaxed);
        effectEngine.process(pieceIn, pieceOut, end - position);
        insideBlock.store(false, std::memory_order_relaxed);
        position = end;
    };
    for (int i = 0; i < count; ++i) {
        int controller = 0;
        if (isMidiInputId(changes[i].id, controller)) continue;
        runUntil(changes[i].offset);
        applyChange(changes[i]);
    }
    runUntil(frames);

    reportChanges(data.outputParameterChanges, frames);
    return kResultOk;
}

// Values the host cannot know of go back as output changes at the block's
// last frame: the parameters a MIDI controller or program change moved, and
// everything after a program or state was loaded.
void Vst3Effect::reportChanges(IParameterChanges* output, int32_t frames) {
    if (!output) return;
    uint32_t bits = unreported.exchange(0, std::memory_order_relaxed);
    if (bits == 0) return;
    const int32 offset = frames > 0 ? frames - 1 : 0;
    for (int i = 0; i <= kParamCount; ++i) {
        if (!(bits & (1u << i))) continue;
        ParamID id = i < kParamCount ? (ParamID)i : kProgramParamId;
        int32 queueIndex = 0, pointIndex = 0;
        IParamValueQueue* queue = output->addParameterData(id, queueIndex);
        if (queue) queue->addPoint(offset, getParamNormalized(id), pointIndex);
    }
}
