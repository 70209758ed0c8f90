// The audio side: the process call with its events, and the parameters'
// flush. The rule for events inside a block is in clap_effect.h.
#include <algorithm>

#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_parameters.h"

namespace clapface {

namespace {

// The host's event index, when it is one of ours and whole.
const clap::EventHeader* eventAt(const clap::InputEvents* in, uint32_t index) {
    // Callers get here only with an index below eventCount, which is 0 for a null list, so in
    // itself needs no null check.
    const clap::EventHeader* event = in->get ? in->get(in, index) : nullptr;
    // Type numbers have a meaning only within their event space, so the space must match before
    // isParamValue or isMidi compares the type.
    if (!event || event->spaceId != clap::kCoreEventSpace) return nullptr;
    return event;
}

uint32_t eventCount(const clap::InputEvents* in) {
    return in && in->size ? in->size(in) : 0;
}

bool isParamValue(const clap::EventHeader& event) {
    // The size test must pass before the header is cast to the full event; a larger event is
    // accepted and its extra bytes go unread.
    return event.type == clap::kEventParamValue && event.size >= sizeof(clap::EventParamValue);
}

bool isMidi(const clap::EventHeader& event) {
    return event.type == clap::kEventMidi && event.size >= sizeof(clap::EventMidi);
}

// Both stereo buffers, with every channel pointer present.
bool stereoBuffers(const clap::Process& process) {
    // Only port 0 of each direction counts, and only its first two channels; further ports or
    // channels are neither required nor touched.
    if (process.audioInputsCount < 1 || process.audioOutputsCount < 1) return false;
    if (!process.audioInputs || !process.audioOutputs) return false;
    const clap::AudioBuffer& in = process.audioInputs[0];
    const clap::AudioBuffer& out = process.audioOutputs[0];
    if (!in.data32 || !out.data32 || in.channelCount < 2 || out.channelCount < 2) return false;
    return in.data32[0] && in.data32[1] && out.data32[0] && out.data32[1];
}

}  // namespace

void ClapEffect::applyParameterEvent(const clap::EventParamValue& event) {
    if (!isParameterId(event.paramId)) return;
    // While this is set, parameterStored pushes nothing to the output list, so the host does not
    // get its own value back as a change made by the plug-in.
    applyingHostValue = true;
    // engineValueOf limits the value first: a NaN is stored as 0, and 1.7 for a parameter whose
    // maximum is 1 is stored as 1.
    effectEngine.setParameter((int)event.paramId, engineValueOf(event.paramId, event.value));
    applyingHostValue = false;
}

void ClapEffect::pushValue(const clap::OutputEvents* out, uint32_t time, int index, double value) {
    if (!out || !out->tryPush) return;
    clap::EventParamValue event{};
    event.header = {sizeof event, time, clap::kCoreEventSpace, clap::kEventParamValue, 0};
    event.paramId = (clap::Id)index;
    // In CLAP, -1 in these four fields is a wildcard: the value holds for the whole parameter, not
    // for one note, port, channel or key.
    event.noteId = -1;
    event.portIndex = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    out->tryPush(out, &event.header);
}

void ClapEffect::reportQueued(const clap::OutputEvents* out) {
    // Entries leave with time 0, since a queued editor move has no position in the block. Values
    // go through pushValue; any other type is sent as a gesture under its own type.
    const bool dropped = outgoing.drain([&](const OutgoingEvent& queued) {
        if (queued.type == clap::kEventParamValue) {
            pushValue(out, 0, (int)queued.paramId, queued.value);
        } else if (out && out->tryPush) {
            clap::EventParamGesture gesture{};
            gesture.header = {sizeof gesture, 0, clap::kCoreEventSpace, queued.type, 0};
            gesture.paramId = queued.paramId;
            out->tryPush(out, &gesture.header);
        }
    });
    // After a loss nobody knows which parameters the host missed, so the current value of each one
    // is sent. Lost gestures are not rebuilt.
    if (dropped)
        for (int i = 0; i < kParamCount; ++i)
            pushValue(out, 0, i, clapValueOf((clap::Id)i, effectEngine.param(i)));
}

int32_t ClapEffect::process(const clap::Process* process) {
    if (!process || !active) return clap::kProcessError;
    // This must come before anything that can store a parameter: parameterStored compares threads
    // to choose between the output list of this call and the queue.
    audioSideThread.store(callingThreadIdentity(), std::memory_order_relaxed);
    currentOut = process->outEvents;
    currentTime = 0;
    // The queued events carry time 0, so they go out before the block's own changes, whose times
    // only grow; that keeps the output list in time order.
    reportQueued(currentOut);

    // Without usable buffers the block counts as 0 frames: parameter values are still applied,
    // MIDI is skipped, and the call ends in an error.
    const bool audible = stereoBuffers(*process);
    const uint32_t frames = audible ? process->framesCount : 0;
    float* const* in = audible ? process->audioInputs[0].data32 : nullptr;
    float* const* out = audible ? process->audioOutputs[0].data32 : nullptr;
    // One piece [start, end) of the block through the engine.
    auto run = [&](uint32_t start, uint32_t end) {
        // Empty pieces are normal, for example when two values share a sample or one comes at time
        // 0.
        if (end <= start || !in || !out) return;
        currentTime = start;
        const float* inputs[2] = {in[0] + start, in[1] + start};
        float* outputs[2] = {out[0] + start, out[1] + start};
        effectEngine.process(inputs, outputs, (int)(end - start));
    };

    uint32_t position = 0;
    const uint32_t last = frames > 0 ? frames - 1 : 0;
    const uint32_t count = eventCount(process->inEvents);
    for (uint32_t i = 0; i < count; ++i) {
        const clap::EventHeader* event = eventAt(process->inEvents, i);
        if (!event) continue;
        // A time before the current piece moves up to its start, and a late one down to the last
        // frame. With 64 frames and position 10, time 5 becomes 10 and time 100 becomes 63.
        const uint32_t time = std::clamp(event->time, position, std::max(position, last));
        if (isParamValue(*event)) {
            // The frames before the value must be rendered with the old setting. Values at 16 and
            // 40 in a block of 64 give the pieces [0,16), [16,40) and [40,64).
            run(position, time);
            position = std::max(position, time);
            // run leaves currentTime alone for an empty piece, so it is set here as well.
            currentTime = position;
            applyParameterEvent(*reinterpret_cast<const clap::EventParamValue*>(event));
        } else if (isMidi(*event) && audible) {
            const auto* midi = reinterpret_cast<const clap::EventMidi*>(event);
            // Port 0 is the only note port that notePortGet describes.
            if (midi->portIndex != 0) continue;
            // MIDI does not split the block; its offset counts from the start of the pending
            // piece. At time 20 with position 16 the offset is 4.
            effectEngine.queueMidiMessage(midi->data[0], (int8_t)midi->data[1],
                                          (int8_t)midi->data[2], (int32_t)(time - position));
        }
    }
    // The rest after the last value, or the whole block when no value came.
    run(position, frames);

    currentOut = nullptr;
    // 0 stands for no thread, so a later change made on this same thread outside a call takes the
    // queue again.
    audioSideThread.store(0, std::memory_order_relaxed);
    return audible ? clap::kProcessContinue : clap::kProcessError;
}

// No audio runs here, so event times are ignored: values are applied in list order and the last
// one for an id stays. The calling thread counts as the audio side for the length of the call,
// even if it is the main thread.
void ClapEffect::flush(const clap::InputEvents* in, const clap::OutputEvents* out) {
    audioSideThread.store(callingThreadIdentity(), std::memory_order_relaxed);
    currentOut = out;
    currentTime = 0;
    const uint32_t count = eventCount(in);
    for (uint32_t i = 0; i < count; ++i) {
        const clap::EventHeader* event = eventAt(in, i);
        if (event && isParamValue(*event))
            applyParameterEvent(*reinterpret_cast<const clap::EventParamValue*>(event));
    }
    // This comes after the host's values, so if the queue lost entries the full report already
    // contains them.
    reportQueued(out);
    currentOut = nullptr;
    audioSideThread.store(0, std::memory_order_relaxed);
}

// Gives the value in the host's range rather than the raw engine value; on false, *value is left
// as it was.
bool ClapEffect::parameterValue(clap::Id id, double* value) const {
    if (!value || !isParameterId(id)) return false;
    *value = clapValueOf(id, effectEngine.param((int)id));
    return true;
}

}  // namespace clapface
