// One process call: the host's parameter changes at their sample offsets,
// the block through the engine, and the changes the host must hear of.
#include <cmath>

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

    const bool haveAudio = frames > 0 && data.numInputs > 0 && data.numOutputs > 0 && data.inputs &&
                           data.outputs && data.inputs[0].numChannels >= 2 &&
                           data.outputs[0].numChannels >= 2 && data.inputs[0].channelBuffers32 &&
                           data.outputs[0].channelBuffers32;
    float* in[2] = {nullptr, nullptr};
    float* out[2] = {nullptr, nullptr};
    if (haveAudio) {
        in[0] = data.inputs[0].channelBuffers32[0];
        in[1] = data.inputs[0].channelBuffers32[1];
        out[0] = data.outputs[0].channelBuffers32[0];
        out[1] = data.outputs[0].channelBuffers32[1];
        data.outputs[0].silenceFlags = 0;
    }
    const bool runAudio = haveAudio && in[0] && in[1] && out[0] && out[1];

    // The block in pieces between the offsets of parameter changes.
    int32_t position = 0;
    auto runUntil = [&](int32_t end) {
        if (!runAudio || end <= position) return;
        const float* pieceIn[2] = {in[0] + position, in[1] + position};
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
