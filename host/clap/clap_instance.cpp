/*
 * Hosts one CLAP plug-in: open loads the module, creates and initialises the plug-in the factory
 * lists first, then reads its ports, parameters and presets, after which start, process and stop
 * take it through activation and audio blocks. The plug-in calls back through hostRecord, whose
 * hostData leads to the instance; the callbacks only count requests, keep lists or note the
 * current preset. Parameter indices taken here are positions in visible, the list that open
 * filters, not the plug-in's own indices. While processing, parameter changes wait in pending for
 * the next block; at rest they are flushed at once. The other methods need a successful open
 * first, as several use pluginRecord without a check.
 */
#include "host/clap/clap_instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Pads the label and its colon to 14 columns so that the values line up: "File:" gets nine spaces.
// A label too long for that still gets one space.
std::string line(const char* label, const std::string& value) {
    std::string text = std::string(label) + ":";
    text.resize(std::max<size_t>(text.size() + 1, 14), ' ');
    return text + value + "\n";
}

// A null pointer and an empty string both give the substitute, so optional descriptor fields need
// no check by the caller.
const char* textOr(const char* text, const char* otherwise) {
    return text && *text ? text : otherwise;
}

// The plug-in may call these at any time, so the host record needs real functions even where the
// host does nothing.
void hostRequestRestart(const clap::Host* /*host*/) {}
void hostRequestProcess(const clap::Host* /*host*/) {}

}  // namespace

// The constructor stores this in hostData, so the cast gives back the same pointer. A null host
// gives null, which the callbacks test before they touch the instance.
ClapInstance* ClapInstance::from(const clap::Host* host) {
    return host ? static_cast<ClapInstance*>(host->hostData) : nullptr;
}

// The tables are static and their lambdas capture nothing, so one set serves every instance and
// the pointers given to a plug-in stay good; each callback finds its instance through from. An id
// that is null or not known here answers null, which tells the plug-in that the host lacks the
// extension.
const void* ClapInstance::hostExtension(const clap::Host* /*host*/, const char* id) {
    static const clap::HostParams params{
        [](const clap::Host* host, uint32_t) {
            if (ClapInstance* self = from(host)) ++self->rescans;
        },
        [](const clap::Host*, clap::Id, uint32_t) {},
        [](const clap::Host* host) {
            if (ClapInstance* self = from(host)) ++self->flushRequests;
        },
    };
    static const clap::HostState state{[](const clap::Host* host) {
        if (ClapInstance* self = from(host)) ++self->dirtyMarks;
    }};
    static const clap::HostTimerSupport timers{
        [](const clap::Host* host, uint32_t periodMs, clap::Id* timerId) {
            ClapInstance* self = from(host);
            // Without a place to store the id the plug-in could never unregister the timer, so the
            // call is refused before anything is added.
            if (!self || !timerId) return false;
            *timerId = self->nextTimerId++;
            self->timers.push_back({*timerId, periodMs});
            return true;
        },
        [](const clap::Host* host, clap::Id timerId) {
            ClapInstance* self = from(host);
            if (!self) return false;
            auto& list = self->timers;
            const auto found = std::find_if(
                list.begin(), list.end(), [&](const Timer& timer) { return timer.id == timerId; });
            if (found == list.end()) return false;
            list.erase(found);
            return true;
        },
    };
    // Only the descriptor is kept, not its event flags, so the middle function, which changes the
    // flags, has nothing to update.
    static const clap::HostPosixFdSupport fds{
        [](const clap::Host* host, int fd, uint32_t) {
            ClapInstance* self = from(host);
            if (!self) return false;
            self->fds.push_back(fd);
            return true;
        },
        [](const clap::Host*, int, uint32_t) { return true; },
        [](const clap::Host* host, int fd) {
            ClapInstance* self = from(host);
            if (!self) return false;
            auto& list = self->fds;
            const auto found = std::find(list.begin(), list.end(), fd);
            if (found == list.end()) return false;
            list.erase(found);
            return true;
        },
    };
    static const clap::HostPresetLoad presetLoad{
        [](const clap::Host* host, uint32_t, const char*, const char*, int32_t, const char*) {
            if (ClapInstance* self = from(host)) ++self->presetLoadErrors;
        },
        [](const clap::Host* host, uint32_t kind, const char* location, const char* loadKey) {
            ClapInstance* self = from(host);
            // Only a preset inside the plug-in itself can be in the list: that kind has a null
            // location and is named by its load key. Other reports leave current as it is.
            if (!self || kind != clap::kPresetLocationPlugin || location || !loadKey) return;
            // The first preset with the reported key becomes the current one; a key that is not in
            // the list changes nothing.
            for (size_t i = 0; i < self->presets.size(); ++i)
                if (self->presets[i].loadKey == loadKey) {
                    self->current = (int)i;
                    break;
                }
        },
    };
    if (!id) return nullptr;
    if (std::strcmp(id, clap::kExtParams) == 0) return &params;
    // The final and the draft id share one table, so a plug-in that knows only one of them is
    // served too.
    if (std::strcmp(id, clap::kExtPresetLoad) == 0 ||
        std::strcmp(id, clap::kExtPresetLoadDraft) == 0)
        return &presetLoad;
    if (std::strcmp(id, clap::kExtState) == 0) return &state;
    if (std::strcmp(id, clap::kExtTimerSupport) == 0) return &timers;
    if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) return &fds;
    return nullptr;
}

// hostRecord points at this object and at the characters of its own name member, and open hands
// the record's address to the plug-in. The instance must therefore stay at one address, and name
// must not change, while the plug-in lives.
ClapInstance::ClapInstance(std::string hostName) : name(std::move(hostName)) {
    hostRecord.clapVersion = clap::kVersion;
    hostRecord.hostData = this;
    hostRecord.name = name.c_str();
    hostRecord.vendor = "Vornak";
    hostRecord.url = "";
    hostRecord.version = "1.0";
    hostRecord.getExtension = hostExtension;
    hostRecord.requestRestart = hostRequestRestart;
    hostRecord.requestProcess = hostRequestProcess;
    // The request is only counted, because calling onMainThread from here would re-enter the
    // plug-in in the middle of its own call. process answers it after a block.
    hostRecord.requestCallback = [](const clap::Host* host) {
        if (ClapInstance* self = from(host)) ++self->callbackRequests;
    };
}

// pluginRecord is null when open failed before or during init; then there is nothing to stop or
// destroy.
ClapInstance::~ClapInstance() {
    if (pluginRecord) {
        stop();
        pluginRecord->destroy(pluginRecord);
    }
    // The plug-in's functions are code of the module, so the module is let go only after destroy
    // has returned.
    module.reset();
}

// On failure error holds the reason and the instance is not fit for use. A plug-in that passed
// init but fails a later check stays in pluginRecord, and the destructor destroys it.
bool ClapInstance::open(const std::string& path, std::string& error) {
    module = ClapModule::open(path, error);
    if (!module) return false;
    const clap::PluginFactory* factory = module->pluginFactory();
    if (!factory || !factory->getPluginCount || factory->getPluginCount(factory) < 1) {
        error = quoted(path) + " has no CLAP plug-in factory with a plug-in";
        return false;
    }
    // Index 0: when a factory offers several plug-ins, only the first is opened.
    const clap::PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
    if (!descriptor || !descriptor->id) {
        error = quoted(path) + ": the factory describes no plug-in";
        return false;
    }
    pluginRecord = factory->createPlugin(factory, &hostRecord, descriptor->id);
    if (!pluginRecord) {
        error = quoted(path) + ": the factory created no plug-in '" + descriptor->id + "'";
        return false;
    }
    if (!pluginRecord->init(pluginRecord)) {
        // Destroyed here and set to null, so that the destructor does not stop and destroy it a
        // second time.
        pluginRecord->destroy(pluginRecord);
        pluginRecord = nullptr;
        error = quoted(path) + ": the plug-in's init failed";
        return false;
    }

    // CLAP allows extension queries only after init. Only the first port of each direction is
    // read, and its channel count is capped at 64 before the cast, so a huge unsigned count cannot
    // turn negative.
    const auto* ports = static_cast<const clap::PluginAudioPorts*>(extension(clap::kExtAudioPorts));
    clap::AudioPortInfo info{};
    if (ports && ports->count(pluginRecord, true) > 0 && ports->get(pluginRecord, 0, true, &info))
        inputChannels = (int)std::min<uint32_t>(info.channelCount, 64);
    if (ports && ports->count(pluginRecord, false) > 0 && ports->get(pluginRecord, 0, false, &info))
        outputChannels = (int)std::min<uint32_t>(info.channelCount, 64);
    // A plug-in without inputs, such as an instrument, is accepted, but process passes one output
    // buffer in every call, so an output is required.
    if (outputChannels < 1) {
        error = quoted(path) + " has no audio output port";
        return false;
    }

    params = static_cast<const clap::PluginParams*>(extension(clap::kExtParams));
    const uint32_t count = params ? params->count(pluginRecord) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        clap::ParamInfo param{};
        if (!params->getInfo(pluginRecord, i, &param)) continue;
        // Skipped parameters shift the indices: if the plug-in's parameter 0 is hidden and 1 and 2
        // are automatable, visible index 0 is the plug-in's parameter 1. Calls to the plug-in
        // therefore use the id, not the index.
        if ((param.flags & clap::kParamIsHidden) || !(param.flags & clap::kParamIsAutomatable))
            continue;
        // The plug-in filled these fixed arrays; ending them here keeps later string conversions
        // inside them.
        param.name[sizeof param.name - 1] = 0;
        param.module[sizeof param.module - 1] = 0;
        visible.push_back(param);
    }

    // The final id is tried first and the draft id only when the plug-in does not know it.
    presetLoad = static_cast<const clap::PluginPresetLoad*>(extension(clap::kExtPresetLoad));
    if (!presetLoad)
        presetLoad =
            static_cast<const clap::PluginPresetLoad*>(extension(clap::kExtPresetLoadDraft));
    // presets stays empty unless fromLocation exists; selectProgram relies on this.
    if (presetLoad && presetLoad->fromLocation)
        presets = discoverClapPresets(*module, descriptor->id);
    return true;
}

const void* ClapInstance::extension(const char* id) const {
    return pluginRecord && pluginRecord->getExtension ? pluginRecord->getExtension(pluginRecord, id)
                                                      : nullptr;
}

std::string ClapInstance::pluginId() {
    return pluginRecord->descriptor ? textOr(pluginRecord->descriptor->id, "") : "";
}

std::string ClapInstance::effectName() {
    return pluginRecord->descriptor ? textOr(pluginRecord->descriptor->name, "") : "";
}

// Null for an index outside the list; the callers turn that into an empty text, 0 or no action.
const clap::ParamInfo* ClapInstance::visibleInfo(int index) const {
    return index >= 0 && index < (int)visible.size() ? &visible[(size_t)index] : nullptr;
}

std::string ClapInstance::parameterName(int index) {
    const clap::ParamInfo* info = visibleInfo(index);
    return info ? info->name : "";
}

// CLAP parameters carry their unit inside their value text.
std::string ClapInstance::parameterLabel(int /*index*/) {
    return "";
}

std::string ClapInstance::parameterDisplay(int index) {
    const clap::ParamInfo* info = visibleInfo(index);
    double value = 0.0;
    // A non-null info also proves that params is set, since visible is filled only through it.
    if (!info || !params->getValue(pluginRecord, info->id, &value)) return "";
    char text[256] = {};
    if (!params->valueToText(pluginRecord, info->id, value, text, sizeof text)) return "";
    text[sizeof text - 1] = 0;
    return text;
}

// Maps the plug-in's plain value to the 0 to 1 scale: with a range of -60 to 12, a value of -24
// gives 36 / 72 = 0.5. An empty range answers 0 instead of dividing by zero.
float ClapInstance::parameter(int index) {
    const clap::ParamInfo* info = visibleInfo(index);
    double value = 0.0;
    if (!info || !params->getValue(pluginRecord, info->id, &value)) return 0.0f;
    const double range = info->maxValue - info->minValue;
    return range > 0.0 ? (float)((value - info->minValue) / range) : 0.0f;
}

// The inverse of the mapping in parameter. Stepped values go to the nearest whole number: with a
// range of 0 to 4, 0.6 gives 2.4 and then 2, and 0.7 gives 2.8 and then 3. The clamp catches input
// outside 0 to 1 and rounding past a limit that is not whole.
double ClapInstance::plainValue(const clap::ParamInfo& info, float normalized) const {
    double value = info.minValue + (double)normalized * (info.maxValue - info.minValue);
    if (info.flags & clap::kParamIsStepped) value = std::floor(value + 0.5);
    return std::clamp(value, info.minValue, info.maxValue);
}

void ClapInstance::setParameter(int index, float value) {
    const clap::ParamInfo* info = visibleInfo(index);
    // A NaN would pass through the clamp in plainValue unchanged and reach the plug-in, so it is
    // stopped here.
    if (!info || !std::isfinite(value)) return;
    // The value goes out at the start of the next block. Until then parameter, which asks the
    // plug-in, cannot show it.
    if (processing) {
        pending.addParamValue(0, info->id, plainValue(*info, value));
        return;
    }
    ClapInputEvents one;
    one.addParamValue(0, info->id, plainValue(*info, value));
    if (params->flush) params->flush(pluginRecord, one.list(), outEvents.list());
}

std::vector<std::string> ClapInstance::programNames() {
    std::vector<std::string> names;
    for (const ClapPreset& preset : presets) names.push_back(preset.name);
    return names;
}

void ClapInstance::selectProgram(int index) {
    // An index that passes this check means that presets is not empty, so presetLoad and its
    // fromLocation exist.
    if (index < 0 || index >= (int)presets.size()) return;
    if (presetLoad->fromLocation(pluginRecord, clap::kPresetLocationPlugin, nullptr,
                                 presets[(size_t)index].loadKey.c_str()))
        current = index;
}

// Sends no events; the call only lets the plug-in push its own parameter changes into outEvents.
void ClapInstance::flush() {
    ClapInputEvents none;
    if (params && params->flush) params->flush(pluginRecord, none.list(), outEvents.list());
}

std::string ClapInstance::describe(bool /*displayAvailable*/) {
    const clap::PluginDescriptor* descriptor = pluginRecord->descriptor;
    std::string text;
    text += line("Format", "CLAP");
    text += line("File", module->path());
    if (descriptor) {
        const clap::Version& version = descriptor->clapVersion;
        text += line("CLAP version", std::to_string(version.major) + "." +
                                         std::to_string(version.minor) + "." +
                                         std::to_string(version.revision));
        text += line("Id", textOr(descriptor->id, "-"));
        text += line("Name", textOr(descriptor->name, "-"));
        text += line("Vendor", textOr(descriptor->vendor, "-"));
        text += line("Version", textOr(descriptor->version, "-"));
        std::string features;
        // The feature list ends with a null pointer, and the list itself may be null.
        for (const char* const* feature = descriptor->features; feature && *feature; ++feature)
            features += (features.empty() ? "" : ", ") + std::string(*feature);
        text += line("Features", features.empty() ? "-" : features);
    }
    text += line("Audio",
                 std::to_string(inputChannels) + " in, " + std::to_string(outputChannels) + " out");
    const auto* notes = static_cast<const clap::PluginNotePorts*>(extension(clap::kExtNotePorts));
    text +=
        line("Note ports", notes ? std::to_string(notes->count(pluginRecord, true)) + " in, " +
                                       std::to_string(notes->count(pluginRecord, false)) + " out"
                                 : "none");
    // The first number counts all the plug-in's parameters, the second only those in visible, so
    // hidden automatable ones are missing from it.
    text += line("Parameters", std::to_string(params ? params->count(pluginRecord) : 0) + " (" +
                                   std::to_string(visible.size()) + " automatable)");
    text += line("Presets",
                 presets.empty() ? "none" : std::to_string(presets.size()) + " in the plug-in");
    const auto* latency = static_cast<const clap::PluginLatency*>(extension(clap::kExtLatency));
    text += line("Latency", latency ? std::to_string(latency->get(pluginRecord)) : "-");
    const auto* gui = static_cast<const clap::PluginGui*>(extension(clap::kExtGui));
    std::string editor = "none";
    // "none" means no editor extension at all; an editor that can be embedded through neither
    // window system is reported separately. The false argument asks for an embedded window, not a
    // floating one.
    if (gui) {
        editor.clear();
        for (const char* api : {clap::kWindowApiX11, clap::kWindowApiWin32})
            if (gui->isApiSupported(pluginRecord, api, false))
                editor += (editor.empty() ? "" : ", ") + std::string(api);
        if (editor.empty()) editor = "no embedded window";
    }
    text += line("Editor", editor);
    std::string extensions;
    for (const char* id :
         {clap::kExtAudioPorts, clap::kExtNotePorts, clap::kExtParams, clap::kExtState,
          clap::kExtLatency, clap::kExtPresetLoad, clap::kExtPresetLoadDraft, clap::kExtGui,
          clap::kExtTimerSupport, clap::kExtPosixFdSupport})
        if (extension(id)) extensions += (extensions.empty() ? "" : ", ") + std::string(id);
    text += line("Extensions", extensions.empty() ? "-" : extensions);
    return text;
}

// CLAP wants a plug-in deactivated before it is activated again, hence the stop. The block size is
// at least 1 because activate also gets a minimum of 1. If startProcessing fails, active stays
// true, so stop still deactivates, while process refuses to run.
void ClapInstance::start(float sampleRate, int32_t maxBlockFrames) {
    if (active) stop();
    maxFrames = std::max(maxBlockFrames, 1);
    active = pluginRecord->activate(pluginRecord, (double)sampleRate, 1, (uint32_t)maxFrames);
    processing = active && pluginRecord->startProcessing(pluginRecord);
}

// Undoes start in reverse order. Each step depends on its own flag, so a second call, or a call
// without a start, does nothing.
void ClapInstance::stop() {
    if (processing) pluginRecord->stopProcessing(pluginRecord);
    processing = false;
    if (active) pluginRecord->deactivate(pluginRecord);
    active = false;
}

bool ClapInstance::process(const float* const* inputs, float* const* outputs, int32_t frames,
                           std::span<const InstanceMidi> events) {
    // More frames than start announced to the plug-in are refused; a block of zero frames is
    // allowed.
    if (!processing || frames < 0 || frames > maxFrames) return false;
    inEvents.clear();
    // Values set since the last block come first, at its start.
    for (size_t i = 0; i < pending.size(); ++i) {
        // Every entry of pending was added by setParameter as a parameter value, and the event
        // begins with its header, so the cast leads back to the whole event.
        const auto* header = pending.list()->get(pending.list(), (uint32_t)i);
        const auto* value = reinterpret_cast<const clap::EventParamValue*>(header);
        inEvents.addParamValue(0, value->paramId, value->value);
    }
    pending.clear();
    // Frames are clamped into the block: with 64 frames, 70 becomes 63 and -3 becomes 0. The inner
    // max keeps the upper limit at 0 for an empty block. CLAP wants events sorted by time and this
    // loop keeps the given order, so the caller must pass them in frame order.
    for (const InstanceMidi& event : events)
        inEvents.addMidi((uint32_t)std::clamp(event.frame, 0, std::max(frames - 1, 0)),
                         event.status, event.data1, event.data2);

    // The interface takes non-const tables; a plug-in only reads its inputs.
    clap::AudioBuffer input{const_cast<float**>(inputs), nullptr, (uint32_t)inputChannels, 0, 0};
    clap::AudioBuffer output{const_cast<float**>(outputs), nullptr, (uint32_t)outputChannels, 0, 0};
    clap::Process call{};
    call.steadyTime = steadyTime;
    call.framesCount = (uint32_t)frames;
    call.audioInputs = &input;
    call.audioOutputs = &output;
    // Without input channels the plug-in is told of no input buffer at all, rather than of one
    // with zero channels.
    call.audioInputsCount = inputChannels > 0 ? 1 : 0;
    call.audioOutputsCount = 1;
    call.inEvents = inEvents.list();
    // Reports pile up here from block to block; once more than 4096 are held after a block, all of
    // them are dropped.
    call.outEvents = outEvents.list();
    const int32_t status = pluginRecord->process(pluginRecord, &call);
    // The time moves on even when the plug-in reports an error, and start does not reset it, so it
    // never runs backwards between blocks.
    steadyTime += frames;
    // A long render does not keep the plug-in's reports.
    if (outEvents.received().size() > 4096) outEvents.clear();
    // The plug-in's main-thread requests run between blocks.
    if (callbackRequests > 0) {
        // Several requests are answered by one call. The count is cleared first, so a request made
        // inside onMainThread is kept for after the next block.
        callbackRequests = 0;
        pluginRecord->onMainThread(pluginRecord);
    }
    // Every status except the error counts as success; a plug-in that says it may sleep is still
    // called for the next block.
    return status != clap::kProcessError;
}

// Gives out an instance only after open succeeded, which the methods that use pluginRecord
// unchecked rely on. On failure the half-opened instance is destroyed here and error tells why.
std::unique_ptr<PluginInstance> openClapInstance(const std::string& path, std::string& error,
                                                 const std::string& hostName) {
    auto instance = std::make_unique<ClapInstance>(hostName);
    if (!instance->open(path, error)) return nullptr;
    return instance;
}
