/*
 * Runs a VST 2.4 plug-in behind the PluginInstance interface by passing calls on to pluginHost.
 * open() has to succeed before anything else is used, and start() must come before process(),
 * which checks each block against the size given there. openVst2Instance does the first step and
 * hands out only instances that opened.
 */
#include "host/vst2_instance.h"

#include <utility>

#include "host/vst2_report.h"

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

Vst2Instance::Vst2Instance(HostOptions options) : pluginHost(std::move(options)) {}

bool Vst2Instance::open(const std::string& path, std::string& error) {
    pluginPath = path;
    if (!pluginHost.load(path)) {
        error = pluginHost.error();
        return false;
    }
    const AEffect& record = *pluginHost.effect();
    // Both the flag and the pointer are required, as process() calls the function through that
    // pointer.
    if (!(record.flags & effFlagsCanReplacing) || !record.processReplacing) {
        error = quoted(path) + " cannot process 32-bit float audio (no processReplacing)";
        return false;
    }
    // No inputs is acceptable, as with an instrument, but there must be an output to render.
    if (record.numOutputs < 1 || record.numOutputs > 64 || record.numInputs < 0 ||
        record.numInputs > 64) {
        error = quoted(path) + " declares " + std::to_string(record.numInputs) + " inputs and " +
                std::to_string(record.numOutputs) + " outputs (1 to 64 outputs are rendered)";
        return false;
    }
    if (record.numParams < 0 || record.numPrograms < 0) {
        error = quoted(path) + " declares a negative number of parameters or programs";
        return false;
    }
    // Reached only after the record has passed the checks above.
    pluginHost.open();
    return true;
}

// Reads the loaded effect without a null check, so open() must have succeeded.
std::string Vst2Instance::pluginId() {
    return fourCharacters(pluginHost.effect()->uniqueID);
}

std::string Vst2Instance::effectName() {
    std::string name = pluginHost.getEffectName().value_or("");
    return name.empty() ? pluginHost.getProductString().value_or("") : name;
}

// Asks for each name by index first. Where the plug-in gives none, the program is selected and its
// current name read, which changes the plug-in's state for a moment.
std::vector<std::string> Vst2Instance::programNames() {
    std::vector<std::string> names;
    VstInt32 current = -1;
    for (int i = 0; i < numPrograms(); ++i) {
        if (auto name = pluginHost.getProgramNameIndexed(i)) {
            names.push_back(*name);
            continue;
        }
        // Remembered once, before the first switch; later rounds would find a program selected by
        // this loop. It stays -1 if no switch was needed, and then nothing is restored.
        if (current < 0) current = pluginHost.getProgram();
        pluginHost.setProgram(i);
        names.push_back(pluginHost.getProgramName());
    }
    if (current >= 0) pluginHost.setProgram(current);
    return names;
}

std::string Vst2Instance::describe(bool displayAvailable) {
    return vst2InfoReport(pluginHost, pluginPath, displayAvailable);
}

// Rate and block size are set before the plug-in is switched on, because VST 2 plug-ins expect
// them to change only while suspended.
void Vst2Instance::start(float sampleRate, int32_t maxBlockFrames) {
    maxFrames = maxBlockFrames;
    pluginHost.setSampleRate(sampleRate);
    pluginHost.setBlockSize(maxBlockFrames);
    pluginHost.mainsChanged(true);
}

// Answers false, with the outputs untouched, when there is no effect or frames is negative or
// above the start() limit.
bool Vst2Instance::process(const float* const* inputs, float* const* outputs, int32_t frames,
                           std::span<const InstanceMidi> events) {
    AEffect* effect = pluginHost.effect();
    if (!effect || !effect->processReplacing || frames < 0 || frames > maxFrames) return false;
    blockEvents.clear();
    for (const InstanceMidi& event : events)
        blockEvents.add(event.frame, event.status, event.data1, event.data2);
    // Events go in before the audio call because they belong to the block about to be processed.
    if (blockEvents.size() > 0) pluginHost.processEvents(blockEvents);
    // The interface takes non-const tables; a plug-in only reads its inputs.
    effect->processReplacing(effect, const_cast<float**>(inputs), const_cast<float**>(outputs),
                             frames);
    // The plug-in may call back while processing (time info, automation);
    // a long render does not keep those records.
    pluginHost.clearCalls();
    return true;
}

std::unique_ptr<PluginInstance> openVst2Instance(const std::string& path, std::string& error,
                                                 HostOptions options) {
    auto instance = std::make_unique<Vst2Instance>(std::move(options));
    if (!instance->open(path, error)) return nullptr;
    return instance;
}
