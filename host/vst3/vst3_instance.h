// A VST3 plug-in as a PluginInstance, driven as a DAW drives one: the
// module's first audio-effect class, its component and controller (the
// component itself when it is both), stereo main buses, 32-bit processing.
// setParameter and selectProgram reach the controller at once and the
// processor as changes at offset 0 of the next block; MIDI channel messages
// become parameter changes at their frames through the controller's MIDI
// controller assignment (7-bit values as value/127), as hosts deliver them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/plugin_instance.h"
#include "host/vst3/vst3_host_objects.h"
#include "host/vst3/vst3_module.h"

class Vst3Instance : public PluginInstance {
public:
    explicit Vst3Instance(std::string hostName);
    ~Vst3Instance() override;

    bool open(const std::string& path, std::string& error);

    std::string formatName() const override { return "VST3"; }
    std::string pluginId() override { return classIdText; }
    std::string effectName() override { return className; }
    int numInputs() override { return inputChannels; }
    int numOutputs() override { return outputChannels; }
    int numParameters() override { return (int)parameters.size(); }
    std::string parameterName(int index) override;
    std::string parameterLabel(int index) override;
    std::string parameterDisplay(int index) override;
    float parameter(int index) override;
    void setParameter(int index, float value) override;
    int numPrograms() override { return programCount; }
    std::vector<std::string> programNames() override;
    void selectProgram(int index) override;
    int currentProgram() override;
    std::string describe(bool displayAvailable) override;
    void start(float sampleRate, int32_t maxBlockFrames) override;
    void stop() override;
    bool process(const float* const* inputs, float* const* outputs, int32_t frames,
                 std::span<const InstanceMidi> events) override;

    // For tests: the objects behind the instance.
    vst3::IComponent* component() const { return pluginComponent; }
    vst3::IEditController* controller() const { return editController; }
    RecordingComponentHandler& handler() { return componentHandler; }
    // The component's state and a state given back (component and controller).
    std::vector<uint8_t> saveState();
    bool loadState(const std::vector<uint8_t>& state);

private:
    struct Parameter {
        vst3::ParamID id;
        std::string title;
        std::string units;
    };
    void readParameters();
    void deliverMidi(const InstanceMidi& event);

    std::unique_ptr<Vst3Module> module;
    HostApplication hostApplication;
    RecordingComponentHandler componentHandler;
    vst3::IComponent* pluginComponent = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* editController = nullptr;
    bool separateController = false;
    vst3::IUnitInfo* unitInfo = nullptr;
    vst3::IMidiMapping* midiMapping = nullptr;

    std::string classIdText, className, vendor, version, sdkVersion, subCategories;
    uint32_t classFlags = 0;
    std::vector<Parameter> parameters;
    bool haveProgramParameter = false;
    vst3::ParamID programParameter = 0;
    int programStepCount = 0;
    int programCount = 0;
    vst3::ProgramListID programList = vst3::kNoProgramListId;
    int inputChannels = 0, outputChannels = 0;
    bool active = false;
    int32_t maxFrames = 0;

    HostParameterChanges pending;        // for the next block
    HostParameterChanges outputChanges;  // the plug-in's, per block
};

// Whether path names a VST3 bundle or module (ends in .vst3, a trailing
// slash aside).
bool isVst3Path(const std::string& path);

std::unique_ptr<PluginInstance> openVst3Instance(const std::string& path, std::string& error,
                                                 const std::string& hostName);
