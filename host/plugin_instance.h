// One loaded and opened plug-in instance, whatever its format: what the
// render tool needs to describe a plug-in, set it up and stream audio
// through it. Each format the host library loads implements it; the render
// tool knows nothing else of the formats.
//
// Parameters are the normalized values 0..1 of the plug-in's automatable
// parameters, in the plug-in's own order; programs are its factory
// programs (or presets), by number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A MIDI channel message frame samples after the start of a block.
struct InstanceMidi {
    int32_t frame = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
};

class PluginInstance {
public:
    virtual ~PluginInstance() = default;

    // "VST 2.4", "VST3", "CLAP", "LV2".
    virtual std::string formatName() const = 0;
    // What identifies the plug-in in its format: VST 2.4 the four
    // characters of its unique ID, VST3 its class ID in hex, CLAP its id,
    // LV2 its URI.
    virtual std::string pluginId() = 0;
    // The name the plug-in gives itself; empty when it gives none.
    virtual std::string effectName() = 0;

    // Audio channels in and out (the main buses).
    virtual int numInputs() = 0;
    virtual int numOutputs() = 0;

    virtual int numParameters() = 0;
    virtual std::string parameterName(int index) = 0;
    // The unit shown after the value ("Hz"); may be empty.
    virtual std::string parameterLabel(int index) = 0;
    // The current value as the plug-in writes it.
    virtual std::string parameterDisplay(int index) = 0;
    virtual float parameter(int index) = 0;
    // Takes effect before the next block's first sample.
    virtual void setParameter(int index, float value) = 0;

    virtual int numPrograms() = 0;
    virtual std::vector<std::string> programNames() = 0;
    virtual void selectProgram(int index) = 0;
    virtual int currentProgram() = 0;

    // Lines for the tool's --info report ("Name:   value\n" each), the
    // facts of this format. displayAvailable: whether an editor may be
    // asked about (a plug-in may need a display for that).
    virtual std::string describe(bool displayAvailable) = 0;

    // What a host does before streaming (activate, start processing) and
    // after it.
    virtual void start(float sampleRate, int32_t maxBlockFrames) = 0;
    virtual void stop() = 0;

    // One block: inputs and outputs hold numInputs() and numOutputs() channel
    // pointers of frames samples each (frames at most the start's
    // maxBlockFrames); events are in frame order, each frame in 0..frames-1.
    // False when nothing was processed.
    virtual bool process(const float* const* inputs, float* const* outputs, int32_t frames,
                         std::span<const InstanceMidi> events) = 0;
};
