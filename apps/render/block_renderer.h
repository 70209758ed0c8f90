// Streams audio through a started PluginSession in host-sized blocks, as a
// DAW plays a track: each block goes to the plug-in with the MIDI messages
// that fall inside it, their frames counted from the block's start.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/render/plugin_session.h"
#include "host/audio_buffers.h"

struct ScheduledMidi {
    int64_t frame = 0;  // position from the start of the render
    uint8_t status = 0, data1 = 0, data2 = 0;
};

class BlockRenderer {
public:
    // events: in frame order.
    BlockRenderer(PluginSession& session, int32_t blockSize, std::vector<ScheduledMidi> events);

    int32_t blockSize() const { return maxFrames; }

    // Processes frames (at most blockSize()) interleaved input frames of
    // inputChannels channels into interleaved output frames of the plug-in's
    // output count. A mono input feeds every plug-in input; plug-in inputs
    // beyond the file's channels get silence. Null input: silence.
    bool process(const float* input, int inputChannels, int32_t frames, float* output);

    int64_t position() const { return renderedFrames; }
    // MIDI messages delivered so far.
    size_t deliveredEvents() const { return nextEvent; }

private:
    PluginSession& session;
    int32_t maxFrames;
    std::vector<ScheduledMidi> events;
    size_t nextEvent = 0;
    AudioBuffers buffers;
    std::vector<InstanceMidi> blockEvents;
    int64_t renderedFrames = 0;
};
