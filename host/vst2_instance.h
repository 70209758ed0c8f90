// A VST 2.4 plug-in as a PluginInstance: PluginHost loads and opens it, and
// each block's MIDI messages go to effProcessEvents before the block goes
// through processReplacing, as a DAW plays a track.
#pragma once

#include <memory>
#include <string>

#include "host/midi_event_list.h"
#include "host/plugin_host.h"
#include "host/plugin_instance.h"

class Vst2Instance : public PluginInstance {
public:
    explicit Vst2Instance(HostOptions options);

    // Loads the binary, creates the instance and opens it (effOpen). False
    // with a reason when the file is no VST 2.4 plug-in or one that cannot
    // process 32-bit float audio in place of a host (processReplacing).
    bool open(const std::string& path, std::string& error);

    PluginHost& host() { return pluginHost; }

    std::string formatName() const override { return "VST 2.4"; }
    std::string pluginId() override;
    std::string effectName() override;
    int numInputs() override { return pluginHost.effect()->numInputs; }
    int numOutputs() override { return pluginHost.effect()->numOutputs; }
    int numParameters() override { return pluginHost.effect()->numParams; }
    std::string parameterName(int index) override { return pluginHost.getParameterName(index); }
    std::string parameterLabel(int index) override { return pluginHost.getParameterLabel(index); }
    std::string parameterDisplay(int index) override {
        return pluginHost.getParameterDisplay(index);
    }
    float parameter(int index) override { return pluginHost.getParameter(index); }
    void setParameter(int index, float value) override { pluginHost.setParameter(index, value); }
    int numPrograms() override { return pluginHost.effect()->numPrograms; }
    // By effGetProgramNameIndexed where the plug-in answers it, otherwise by
    // selecting each program in turn (the current program is selected again
    // afterwards).
    std::vector<std::string> programNames() override;
    void selectProgram(int index) override { pluginHost.setProgram(index); }
    int currentProgram() override { return pluginHost.getProgram(); }
    std::string describe(bool displayAvailable) override;
    // Rate, largest block, resume (effMainsChanged 1); stop suspends.
    void start(float sampleRate, int32_t maxBlockFrames) override;
    void stop() override { pluginHost.mainsChanged(false); }
    bool process(const float* const* inputs, float* const* outputs, int32_t frames,
                 std::span<const InstanceMidi> events) override;

private:
    PluginHost pluginHost;
    std::string pluginPath;
    MidiEventList blockEvents;
    int32_t maxFrames = 0;
};

std::unique_ptr<PluginInstance> openVst2Instance(const std::string& path, std::string& error,
                                                 HostOptions options);
