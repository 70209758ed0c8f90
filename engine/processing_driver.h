// The processing driver's state: everything the audio thread keeps between
// blocks. The driver's steps are operations of Engine (engine/engine.h); the
// state is a plain record so tests and diagnostics can look inside.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/distortion.h"
#include "dsp/filter_state.h"
#include "engine/midi_queue.h"

constexpr int kMaxBlockFrames = 65536;  // what the dry buffers hold; longer blocks run in pieces

struct DriverState {
    float tickCountdown;  // samples, fraction included, until the next control tick
    float dryLeft[kMaxBlockFrames];
    float dryRight[kMaxBlockFrames];
    FilterState leftState;
    FilterState rightState;
    int32_t lastTypeCode;
    // Read by the editor's response curve on the user-interface thread.
    std::atomic<float> smoothedCutoff;
    std::atomic<float> smoothedReso;
    float lastSampleRate;
    FilterKernel kernel;
    std::unique_ptr<Distortion> distortion;
    MidiQueue midiQueue;
    // The stereo form of the kernel in force (null: none, the kernel runs per
    // channel) and the kernel it belongs to; looked up again whenever kernel
    // has changed, so whoever sets kernel gets it run.
    FilterKernel stereoKernelOwner = nullptr;
    FilterStereoKernel stereoKernel = nullptr;
};
