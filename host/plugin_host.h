// A small VST 2.4 host: loads one plug-in binary, creates one instance
// through its entry, drives it with typed dispatcher calls and records
// every call the plug-in makes back. Tests and the render command build on
// it. Several PluginHost objects may live at once (also on one binary): one
// host callback serves them all and hands each call to the host whose
// instance made it.
//
// The typed calls pass their arguments through unchecked (an index out of
// range reaches the plug-in as given); they only refuse to call through a
// missing record or a missing entry point.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/vst2/interface/aeffect.h"
#include "host/audio_buffers.h"
#include "host/host_call.h"
#include "host/midi_event_list.h"
#include "host/plugin_library.h"

struct HostOptions {
    // Answer to audioMasterVersion; 0 plays a host that does not speak VST.
    VstIntPtr hostVersion = kVstVersion;
    // Entry to look for; empty: "VSTPluginMain", then "main".
    std::string entryName;
    std::string vendorString = "Vornak";
    std::string productString = "Vornak test host";
    VstIntPtr vendorVersion = 1;
    // Texts answered 1 to audioMasterCanDo; every other text gets 0 ("don't know").
    std::vector<std::string> canDo = {"sendVstEvents", "sendVstMidiEvent"};
    // Asked first for every call; an answer given here replaces the built-in one.
    std::function<std::optional<VstIntPtr>(const HostCall& call, void* ptr)> respond;
};

class PluginHost {
public:
    explicit PluginHost(HostOptions options = {});
    // Closes the instance (effClose) if it is still open, then releases the binary.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads the binary and calls its entry. False when the binary cannot be
    // loaded, has no entry, the entry answers null or a record whose magic is
    // not 'VstP'; error() then says which. Calls made during the entry are
    // recorded either way. A host holds one instance: loading again first
    // closes the previous one.
    bool load(const std::string& path);
    const std::string& error() const { return lastError; }

    AEffect* effect() const { return aeffect; }
    bool isLoaded() const { return aeffect != nullptr; }
    // The exported name the entry was found under ("VSTPluginMain" or "main").
    std::string entryName() const;
    const HostOptions& options() const { return hostOptions; }

    // --- Calls the plug-in made, oldest first.
    std::vector<HostCall> calls() const;
    std::vector<HostCall> callsWith(VstInt32 opcode) const;
    void clearCalls();

    // --- Dispatcher. Every call answers 0 when no instance is loaded.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0);

    VstIntPtr open();
    // effClose: the plug-in deletes the instance; the record is gone afterwards.
    VstIntPtr close();
    VstIntPtr setSampleRate(float rate);
    VstIntPtr setBlockSize(VstInt32 frames);
    VstIntPtr mainsChanged(bool on);

    VstIntPtr setProgram(VstInt32 program);
    VstInt32 getProgram();
    VstIntPtr setProgramName(std::string_view name);
    std::string getProgramName();
    // Answer 0 gives no text.
    std::optional<std::string> getProgramNameIndexed(VstInt32 program, VstInt32 category = -1);

    std::string getParameterName(VstInt32 index);
    std::string getParameterLabel(VstInt32 index);
    std::string getParameterDisplay(VstInt32 index);
    bool canBeAutomated(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);

    // Answer 1 yes, -1 no, 0 don't know.
    VstIntPtr canDo(std::string_view text);
    // Answer 0 (false) gives no text.
    std::optional<std::string> getEffectName();
    std::optional<std::string> getVendorString();
    std::optional<std::string> getProductString();
    VstInt32 getVendorVersion();
    VstInt32 getPlugCategory();
    VstInt32 getTailSize();
    VstInt32 getVstVersion();

    // The editor's rectangle; none when the plug-in answers 0 or gives no pointer.
    std::optional<ERect> editGetRect();
    // parent: an HWND on Windows, an X11 window id on Linux.
    bool editOpen(void* parent);
    VstIntPtr editClose();
    VstIntPtr editIdle();

    VstIntPtr processEvents(MidiEventList& events);
    VstIntPtr processEvents(VstEvents* events);

    // processReplacing from buffers' inputs into its outputs. False (and
    // nothing called) when the plug-in cannot process replacing, frames is
    // negative or beyond the buffers, or the buffers have fewer channels than
    // the record declares.
    bool processReplacing(AudioBuffers& buffers, VstInt32 frames);
    // As hosts often do: the inputs are copied to the outputs and the output
    // buffers are passed as both, so the result is read from the outputs.
    bool processReplacingInPlace(AudioBuffers& buffers, VstInt32 frames);

    // The shared host callback's work for one call: record it and answer.
    VstIntPtr receive(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                      float opt);

private:
    std::string textCall(VstInt32 opcode, VstInt32 index, VstIntPtr* answer = nullptr,
                         VstIntPtr value = 0);
    std::optional<std::string> optionalText(VstInt32 opcode, VstInt32 index = 0,
                                            VstIntPtr value = 0);
    bool canProcess(const AudioBuffers& buffers, VstInt32 frames, int outputsAsInputs) const;
    VstIntPtr builtInAnswer(const HostCall& call, void* ptr) const;
    void release();

    HostOptions hostOptions;
    std::unique_ptr<PluginLibrary> library;
    AEffect* aeffect = nullptr;
    std::string lastError;
    // Read back by the plug-in (audioMasterGetSampleRate, ...) from any thread.
    std::atomic<float> sampleRate{44100};
    std::atomic<VstInt32> blockSize{1024};

    mutable std::mutex callsMutex;
    std::vector<HostCall> recorded;
};

// The callback every PluginHost hands to the entry points it calls.
extern "C" VstIntPtr vornakHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);
