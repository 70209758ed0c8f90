// A CLAP plug-in as a PluginInstance: the binary's entry is initialised,
// the factory's first plug-in created and initialised, then activated and
// started for streaming; each block's MIDI messages travel as MIDI events of
// the block, at their frames.
//
// Parameters are the plug-in's visible automatable ones, in its order, and
// their normalized value v is min + v × (max − min) of the plug-in's range
// (rounded to the nearest step for a stepped one). A value set while
// streaming goes to the next block as a value event at time 0; set before,
// it goes through the parameters' flush at once.
//
// Programs are the presets the binary's preset discovery lists for the
// plug-in inside the binary itself (clap_preset_list.h), when the plug-in
// has the preset-load extension; selecting one loads it by its load key.
// The current program is the one last loaded, by the host or (as the
// plug-in reports through the host's preset-load) by the plug-in.
//
// The host record answers the params, state, preset-load, timer-support
// and posix-fd-support extensions, keeping what the plug-in asks of them,
// so that tests can drive an editor as a host's main loop does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/clap/interface/clap_extensions.h"
#include "formats/clap/interface/clap_presets.h"
#include "host/clap/clap_event_lists.h"
#include "host/clap/clap_module.h"
#include "host/clap/clap_preset_list.h"
#include "host/plugin_instance.h"

class ClapInstance : public PluginInstance {
public:
    explicit ClapInstance(std::string hostName);
    ~ClapInstance() override;

    // Loads the binary and creates and initialises its first plug-in. False
    // with a reason when the file is no CLAP plug-in or one without a main
    // 32-bit audio output.
    bool open(const std::string& path, std::string& error);

    std::string formatName() const override { return "CLAP"; }
    std::string pluginId() override;
    std::string effectName() override;
    int numInputs() override { return inputChannels; }
    int numOutputs() override { return outputChannels; }
    int numParameters() override { return (int)visible.size(); }
    std::string parameterName(int index) override;
    std::string parameterLabel(int index) override;
    std::string parameterDisplay(int index) override;
    float parameter(int index) override;
    void setParameter(int index, float value) override;
    int numPrograms() override { return (int)presets.size(); }
    std::vector<std::string> programNames() override;
    void selectProgram(int index) override;
    int currentProgram() override { return current; }
    std::string describe(bool displayAvailable) override;
    void start(float sampleRate, int32_t maxBlockFrames) override;
    void stop() override;
    bool process(const float* const* inputs, float* const* outputs, int32_t frames,
                 std::span<const InstanceMidi> events) override;

    // --- For tests: the plug-in record and its extensions.
    const clap::Plugin* plugin() const { return pluginRecord; }
    const void* extension(const char* id) const;
    // Events the plug-in pushed in process and flush calls since the last clear.
    ClapOutputEvents& outputEvents() { return outEvents; }
    // Calls the params flush with no input events.
    void flush();
    // What the plug-in asked of the host.
    int flushRequests = 0;
    int rescans = 0;
    int dirtyMarks = 0;
    int callbackRequests = 0;
    int presetLoadErrors = 0;
    struct Timer {
        clap::Id id;
        uint32_t periodMs;
    };
    std::vector<Timer> timers;
    std::vector<int> fds;

private:
    const clap::ParamInfo* visibleInfo(int index) const;
    double plainValue(const clap::ParamInfo& info, float normalized) const;
    static const void* hostExtension(const clap::Host* host, const char* id);
    static ClapInstance* from(const clap::Host* host);

    std::string name;
    clap::Host hostRecord{};
    std::unique_ptr<ClapModule> module;
    const clap::Plugin* pluginRecord = nullptr;
    const clap::PluginParams* params = nullptr;
    const clap::PluginPresetLoad* presetLoad = nullptr;
    std::vector<ClapPreset> presets;
    int current = 0;
    std::vector<clap::ParamInfo> visible;
    int inputChannels = 0;
    int outputChannels = 0;
    bool active = false;
    bool processing = false;
    int32_t maxFrames = 0;
    int64_t steadyTime = 0;
    ClapInputEvents inEvents;
    ClapOutputEvents outEvents;
    ClapInputEvents pending;  // values set while streaming, for the next block
    clap::Id nextTimerId = 1;
};

std::unique_ptr<PluginInstance> openClapInstance(const std::string& path, std::string& error,
                                                 const std::string& hostName);
