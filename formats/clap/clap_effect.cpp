// The instance's life cycle: the plug-in record, init, activate, start and
// stop, the main-thread callback, and the engine's news.
#include "formats/clap/clap_effect.h"

#include <cstring>

#include "formats/clap/clap_editor.h"
#include "formats/clap/clap_extension_records.h"
#include "formats/clap/clap_parameters.h"

namespace clapface {

namespace {

bool pluginInit(const clap::Plugin* plugin) {
    ClapEffect* effect = ClapEffect::from(plugin);
    return effect && effect->init();
}
void pluginDestroy(const clap::Plugin* plugin) {
    delete ClapEffect::from(plugin);
}
bool pluginActivate(const clap::Plugin* plugin, double sampleRate, uint32_t minFrames,
                    uint32_t maxFrames) {
    ClapEffect* effect = ClapEffect::from(plugin);
    return effect && effect->activate(sampleRate, minFrames, maxFrames);
}
void pluginDeactivate(const clap::Plugin* plugin) {
    if (ClapEffect* effect = ClapEffect::from(plugin)) effect->deactivate();
}
bool pluginStartProcessing(const clap::Plugin* plugin) {
    ClapEffect* effect = ClapEffect::from(plugin);
    return effect && effect->startProcessing();
}
void pluginStopProcessing(const clap::Plugin* plugin) {
    if (ClapEffect* effect = ClapEffect::from(plugin)) effect->stopProcessing();
}
void pluginReset(const clap::Plugin* plugin) {
    if (ClapEffect* effect = ClapEffect::from(plugin)) effect->reset();
}
int32_t pluginProcess(const clap::Plugin* plugin, const clap::Process* process) {
    ClapEffect* effect = ClapEffect::from(plugin);
    return effect ? effect->process(process) : clap::kProcessError;
}
const void* pluginGetExtension(const clap::Plugin* plugin, const char* id) {
    const ClapEffect* effect = ClapEffect::from(plugin);
    return effect && id ? effect->extension(id) : nullptr;
}
void pluginOnMainThread(const clap::Plugin* plugin) {
    if (ClapEffect* effect = ClapEffect::from(plugin)) effect->onMainThread();
}

}  // namespace

ClapEffect::ClapEffect(const clap::Host* host, const clap::PluginDescriptor* descriptor)
    : hostRecord(host) {
    record = {};
    record.descriptor = descriptor;
    record.pluginData = this;
    record.init = pluginInit;
    record.destroy = pluginDestroy;
    record.activate = pluginActivate;
    record.deactivate = pluginDeactivate;
    record.startProcessing = pluginStartProcessing;
    record.stopProcessing = pluginStopProcessing;
    record.reset = pluginReset;
    record.process = pluginProcess;
    record.getExtension = pluginGetExtension;
    record.onMainThread = pluginOnMainThread;
}

ClapEffect::~ClapEffect() {
    // The editor reads the engine while it goes, so it goes first.
    effectEngine.setListener(nullptr);
    editor.reset();
}

ClapEffect* ClapEffect::from(const clap::Plugin* plugin) {
    return plugin ? static_cast<ClapEffect*>(plugin->pluginData) : nullptr;
}

const void* ClapEffect::hostExtension(const char* id) const {
    if (!hostRecord || !hostRecord->getExtension) return nullptr;
    return hostRecord->getExtension(hostRecord, id);
}

bool ClapEffect::init() {
    if (initialised) return true;
    editor = std::make_unique<ClapEditor>(*this);
    effectEngine.setListener(this);
    initialised = true;
    return true;
}

bool ClapEffect::activate(double sampleRate, uint32_t /*minFrames*/, uint32_t maxFrames) {
    if (!initialised || active || maxFrames == 0) return false;
    effectEngine.setSampleRate((float)sampleRate);
    // A first activation finds the engine as it was built; a later one
    // starts from silence, as the interface expects of a new activation.
    if (activatedBefore) effectEngine.reset();
    activatedBefore = true;
    active = true;
    return true;
}

void ClapEffect::deactivate() {
    if (processing) stopProcessing();
    active = false;
}

bool ClapEffect::startProcessing() {
    if (!active) return false;
    processing = true;
    return true;
}

void ClapEffect::stopProcessing() {
    processing = false;
}

void ClapEffect::reset() {
    effectEngine.reset();
}

const void* ClapEffect::extension(const char* id) const {
    return extensionRecord(id);
}

void ClapEffect::onMainThread() {
    if (!midiProgramChanged.exchange(false, std::memory_order_relaxed)) return;
    markDirty();
    reportProgramLoaded();
}

bool ClapEffect::isAudioSideThread() const {
    return audioSideThread.load(std::memory_order_relaxed) == callingThreadIdentity();
}

void ClapEffect::parameterStored(int index, float value) {
    // The editor hears of every index, even one that stored nothing.
    if (editor) editor->parameterStored(index);
    if (!isParameterId((clap::Id)index)) return;
    if (isAudioSideThread()) {
        // A MIDI controller or program change inside the process call, or a
        // host's value being applied (which the host knows already).
        if (!applyingHostValue && currentOut)
            pushValue(currentOut, currentTime, index, clapValueOf((clap::Id)index, value));
        return;
    }
    // The user-interface thread: the editor or a preset file. A state or
    // a preset the host loads is the host's own news (it rescans).
    if (restoringState) return;
    outgoing.push({clap::kEventParamValue, (uint32_t)index, clapValueOf((clap::Id)index, value)});
    requestFlush();
}

void ClapEffect::programChangedByMidi() {
    midiProgramChanged.store(true, std::memory_order_relaxed);
    if (hostRecord && hostRecord->requestCallback) hostRecord->requestCallback(hostRecord);
}

void ClapEffect::queueGesture(uint16_t type, int index) {
    if (!isParameterId((clap::Id)index)) return;
    outgoing.push({type, (uint32_t)index, 0.0});
    requestFlush();
}

void ClapEffect::requestFlush() {
    const auto* params = static_cast<const clap::HostParams*>(hostExtension(clap::kExtParams));
    // The host answers with a flush, or with its next process call.
    if (params && params->requestFlush) params->requestFlush(hostRecord);
}

void ClapEffect::markDirty() {
    const auto* state = static_cast<const clap::HostState*>(hostExtension(clap::kExtState));
    if (state && state->markDirty) state->markDirty(hostRecord);
}

void ClapEffect::rescanValues() {
    const auto* params = static_cast<const clap::HostParams*>(hostExtension(clap::kExtParams));
    if (params && params->rescan)
        params->rescan(hostRecord, clap::kParamRescanValues | clap::kParamRescanText);
}

}  // namespace clapface
