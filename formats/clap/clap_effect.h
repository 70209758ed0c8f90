// The CLAP face of the effect: one plug-in instance as a CLAP host drives it
// from create to destroy. It owns the Engine and answers the plug-in record
// and the extensions (audio ports, note ports, parameters, state, latency,
// preset load, and the editor through ClapEditor).
//
// Events inside a block: the host's events come in time order. A parameter
// value at sample t splits the block at t: the frames before t are
// processed, the value is stored, processing goes on from t. That is what
// the VST 2.4 face gives for two processReplacing calls split at t with
// setParameter between them; a value at time 0 is exactly a setParameter
// before processReplacing. MIDI channel messages go to the engine's MIDI
// control with their offset in the piece they fall in, as effProcessEvents
// queues them before processReplacing. Times past the block's end count as
// its last frame.
//
// Changes the plug-in makes itself reach the host as parameter value
// events: MIDI controllers and program changes from inside the process call
// that made them (at the start of the piece in which they happened), the
// editor's moves and gestures through a queue that the next process or
// flush call empties (the face asks for a flush when it queues). A state or
// a preset the host loads changes every value at once: the host is asked to
// read them all again (a rescan), and records none of them as automation.
// A host only ever sees values inside each parameter's declared range,
// whatever the engine stores (clap_parameters.h).
//
// Threads as the interface has them: the main thread creates, initialises,
// activates, saves and loads state, and runs the editor; the audio thread
// processes. Nothing on the audio path allocates, locks or logs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "common/thread_identity.h"
#include "engine/engine.h"
#include "formats/clap/interface/clap_extensions.h"
#include "formats/clap/interface/clap_presets.h"
#include "formats/clap/outgoing_events.h"

namespace clapface {

class ClapEditor;

class ClapEffect final : private EngineListener {
public:
    ClapEffect(const clap::Host* host, const clap::PluginDescriptor* descriptor);
    ~ClapEffect();
    ClapEffect(const ClapEffect&) = delete;
    ClapEffect& operator=(const ClapEffect&) = delete;

    // The record handed to the host; its pluginData is this object.
    const clap::Plugin* plugin() const { return &record; }
    static ClapEffect* from(const clap::Plugin* plugin);

    Engine& engine() { return effectEngine; }
    const clap::Host* host() const { return hostRecord; }
    // The host's extension id, or null (also when the host gave no record).
    const void* hostExtension(const char* id) const;

    // What the editor glue needs (user-interface thread).
    void queueGesture(uint16_t type, int index);
    void requestFlush();
    void markDirty();
    void rescanValues();

    // The plug-in record's functions.
    bool init();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    int32_t process(const clap::Process* process);
    const void* extension(const char* id) const;
    void onMainThread();

    // Parameters.
    bool parameterValue(clap::Id id, double* value) const;
    void flush(const clap::InputEvents* in, const clap::OutputEvents* out);

    // State.
    bool saveState(const clap::OutputStream* stream) const;
    bool loadState(const clap::InputStream* stream);

    // Preset load (main thread): a location and load key of the presets
    // that discovery lists (clap_preset_discovery.h) selects that program;
    // anything else changes nothing and is reported to the host's
    // preset-load on_error.
    bool loadPreset(uint32_t locationKind, const char* location, const char* loadKey);

    bool isActive() const { return active; }
    ClapEditor* editorGlue() { return editor.get(); }

private:
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override;

    // The audio side's handling of one input event (process or flush).
    void applyParameterEvent(const clap::EventParamValue& event);
    void reportQueued(const clap::OutputEvents* out);
    void pushValue(const clap::OutputEvents* out, uint32_t time, int index, double value);
    bool isAudioSideThread() const;
    // The host's preset-load extension (either id), or null.
    const clap::HostPresetLoad* hostPresetLoad() const;
    // Tells the host's preset-load which factory program is now current.
    void reportProgramLoaded();

    clap::Plugin record;
    const clap::Host* hostRecord;
    Engine effectEngine;
    std::unique_ptr<ClapEditor> editor;
    OutgoingEvents outgoing;

    bool initialised = false;
    bool active = false;
    bool processing = false;
    bool activatedBefore = false;
    bool restoringState = false;  // main thread: a state or preset load sets every value

    // The audio side (a process or flush call) in progress: its thread, the
    // host's output list and the time reported for the plug-in's own changes.
    // The thread is its callingThreadIdentity(), 0 for none.
    std::atomic<uint64_t> audioSideThread{0};
    const clap::OutputEvents* currentOut = nullptr;
    uint32_t currentTime = 0;
    bool applyingHostValue = false;
    std::atomic<bool> midiProgramChanged{false};
};

}  // namespace clapface
