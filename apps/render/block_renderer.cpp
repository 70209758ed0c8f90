/*
 * Feeds a plug-in session block by block. Interleaved input is split into per-channel buffers, due
 * MIDI messages are collected, the instance runs, and its outputs are interleaved again.
 * renderedFrames and nextEvent carry the position from one process call to the next, so blocks
 * must come in playing order.
 */
#include "apps/render/block_renderer.h"

#include <algorithm>
#include <utility>

// Keeps a reference to the session, which must outlive the renderer.
BlockRenderer::BlockRenderer(PluginSession& pluginSession, int32_t blockSize,
                             std::vector<ScheduledMidi> scheduledEvents)
    : session(pluginSession),
      maxFrames(blockSize),
      events(std::move(scheduledEvents)),
      buffers(pluginSession.numInputs(), pluginSession.numOutputs(), blockSize) {}

bool BlockRenderer::process(const float* input, int inputChannels, int32_t frames, float* output) {
    if (frames < 0 || frames > maxFrames) return false;
    for (int c = 0; c < buffers.numInputs(); ++c) {
        float* channel = buffers.input(c);
        int source = inputChannels == 1 ? 0 : c;
        if (!input || source >= inputChannels) {
            std::fill(channel, channel + frames, 0.0f);
            continue;
        }
        for (int32_t i = 0; i < frames; ++i)
            channel[i] = input[(size_t)i * (size_t)inputChannels + (size_t)source];
    }

    blockEvents.clear();
    int64_t end = renderedFrames + frames;
    // The end is exclusive: in a block of 256 from frame 512, an event at 700 gets delta 188 and
    // one at 768 waits for the next block. Relies on events being sorted, as the scan stops at the
    // first later one.
    while (nextEvent < events.size() && events[nextEvent].frame < end) {
        const ScheduledMidi& event = events[nextEvent++];
        // Messages scheduled before the render's start arrive with the first block.
        int64_t delta = std::max<int64_t>(event.frame - renderedFrames, 0);
        blockEvents.push_back({(int32_t)delta, event.status, event.data1, event.data2});
    }
    if (!session.instance().process(buffers.inputPointers(), buffers.outputPointers(), frames,
                                    blockEvents))
        return false;

    int outputs = buffers.numOutputs();
    for (int c = 0; c < outputs; ++c) {
        const float* channel = buffers.output(c);
        for (int32_t i = 0; i < frames; ++i)
            output[(size_t)i * (size_t)outputs + (size_t)c] = channel[i];
    }
    renderedFrames = end;
    return true;
}
