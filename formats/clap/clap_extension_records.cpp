// The extension records of the plug-in side: each function finds its
// instance through the plug-in record and checks what the host hands it.
#include "formats/clap/clap_extension_records.h"

#include <cstdio>
#include <cstring>

#include "formats/clap/clap_editor.h"
#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_parameters.h"

namespace clapface {

namespace {

// --- Audio ports: one stereo input and one stereo output, an in-place pair.
constexpr clap::Id kMainInputId = 0;
// The two ids must differ, because each port names the other one by id as its in-place partner.
constexpr clap::Id kMainOutputId = 1;

// The same answer serves both directions; audioPortGet must accept exactly the indices below this
// count.
uint32_t audioPortCount(const clap::Plugin* /*plugin*/, bool /*isInput*/) {
    return 1;
}

bool audioPortGet(const clap::Plugin* /*plugin*/, uint32_t index, bool isInput,
                  clap::AudioPortInfo* info) {
    if (index != 0 || !info) return false;
    *info = {};
    info->id = isInput ? kMainInputId : kMainOutputId;
    std::snprintf(info->name, sizeof info->name, "%s", isInput ? "Input" : "Output");
    info->flags = clap::kAudioPortIsMain;
    // This agrees with stereoBuffers in the process call, which refuses a buffer with fewer than
    // two channels.
    info->channelCount = 2;
    info->portType = clap::kPortStereo;
    // The input names port 1 and the output names port 0. The pairing tells the host that it may
    // pass one buffer for both, so the processing has to work in place.
    info->inPlacePair = isInput ? kMainOutputId : kMainInputId;
    return true;
}

constexpr clap::PluginAudioPorts kAudioPorts{audioPortCount, audioPortGet};

// --- Note ports: one MIDI input for the controllers and program changes.
uint32_t notePortCount(const clap::Plugin* /*plugin*/, bool isInput) {
    // There is no note output, and notePortGet refuses that direction too; the two have to change
    // together.
    return isInput ? 1 : 0;
}

bool notePortGet(const clap::Plugin* /*plugin*/, uint32_t index, bool isInput,
                 clap::NotePortInfo* info) {
    if (index != 0 || !isInput || !info) return false;
    *info = {};
    info->id = 0;
    // The process call acts on raw MIDI events and passes over CLAP note events, so MIDI is the
    // only dialect to offer.
    info->supportedDialects = clap::kNoteDialectMidi;
    info->preferredDialect = clap::kNoteDialectMidi;
    std::snprintf(info->name, sizeof info->name, "%s", "MIDI control");
    return true;
}

constexpr clap::PluginNotePorts kNotePorts{notePortCount, notePortGet};

// --- Parameters.
uint32_t paramCount(const clap::Plugin* /*plugin*/) {
    // This count is also the limit for ids: index and id are the same number, and isParameterId
    // accepts 0 up to kParamCount - 1.
    return kParamCount;
}

bool paramGetInfo(const clap::Plugin* /*plugin*/, uint32_t index, clap::ParamInfo* info) {
    // The table is the same for each instance, so the plug-in pointer is not needed. An index past
    // the end is refused by parameterInfo.
    return info && parameterInfo(index, *info);
}

bool paramGetValue(const clap::Plugin* plugin, clap::Id id, double* value) {
    const ClapEffect* effect = ClapEffect::from(plugin);
    return effect && effect->parameterValue(id, value);
}

bool paramValueToText(const clap::Plugin* /*plugin*/, clap::Id id, double value, char* text,
                      uint32_t capacity) {
    // The value is limited to the parameter's range before it is worded, and a stepped one is
    // truncated: 2.7 on a list reads as entry 2.
    return valueToText(id, value, text, capacity);
}

bool paramTextToValue(const clap::Plugin* /*plugin*/, clap::Id id, const char* text,
                      double* value) {
    // textToValue takes a reference, so a null pointer has to be refused before it is
    // dereferenced.
    return value && textToValue(id, text, *value);
}

void paramFlush(const clap::Plugin* plugin, const clap::InputEvents* in,
                const clap::OutputEvents* out) {
    if (ClapEffect* effect = ClapEffect::from(plugin)) effect->flush(in, out);
}

// The functions are matched to the record by position alone, so their order must follow the
// members of PluginParams. The record is static, so the pointer given to the host does not depend
// on an instance.
constexpr clap::PluginParams kParams{paramCount,       paramGetInfo,     paramGetValue,
                                     paramValueToText, paramTextToValue, paramFlush};

// --- State.
bool stateSave(const clap::Plugin* plugin, const clap::OutputStream* stream) {
    const ClapEffect* effect = ClapEffect::from(plugin);
    return effect && effect->saveState(stream);
}

bool stateLoad(const clap::Plugin* plugin, const clap::InputStream* stream) {
    ClapEffect* effect = ClapEffect::from(plugin);
    // False covers a missing instance, a failed stream and a state that the engine refuses; only
    // an applied state makes the host rescan the values.
    return effect && effect->loadState(stream);
}

constexpr clap::PluginState kState{stateSave, stateLoad};

// --- Latency: none; the effect works sample by sample.
uint32_t latencyGet(const clap::Plugin* /*plugin*/) {
    // A processing change that delays the signal would have to be reported here, or hosts would
    // misalign this track with others.
    return 0;
}

constexpr clap::PluginLatency kLatency{latencyGet};

// --- Preset load: the factory programs that preset discovery lists.
bool presetLoadFromLocation(const clap::Plugin* plugin, uint32_t locationKind, const char* location,
                            const char* loadKey) {
    ClapEffect* effect = ClapEffect::from(plugin);
    // The location and key are passed on unchecked; loadPreset decides whether they select a
    // program.
    return effect && effect->loadPreset(locationKind, location, loadKey);
}

constexpr clap::PluginPresetLoad kPresetLoad{presetLoadFromLocation};

}  // namespace

// id must not be null, since strcmp reads it at once; pluginGetExtension tests it before the call
// comes here.
const void* extensionRecord(const char* id) {
    if (std::strcmp(id, clap::kExtAudioPorts) == 0) return &kAudioPorts;
    if (std::strcmp(id, clap::kExtNotePorts) == 0) return &kNotePorts;
    if (std::strcmp(id, clap::kExtParams) == 0) return &kParams;
    if (std::strcmp(id, clap::kExtState) == 0) return &kState;
    if (std::strcmp(id, clap::kExtLatency) == 0) return &kLatency;
    // Hosts may ask under the final id or the draft one; both get the same record.
    if (std::strcmp(id, clap::kExtPresetLoad) == 0 ||
        std::strcmp(id, clap::kExtPresetLoadDraft) == 0)
        return &kPresetLoad;
    // Ids not matched above go to the editor's records, whose answer is final, null included.
    return editorExtensionRecord(id);
}

}  // namespace clapface
