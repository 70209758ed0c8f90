// Our declaration of the CLAP 1.x binary interface's core: the version, the
// entry a host finds in the binary, the plug-in factory, the plug-in and host
// records, the process call and its audio buffers, and the events of the
// core event space. Only what Vornak's plug-in and host library use.
//
// The records are plain C layouts (natural alignment, pointers and doubles
// at 8 bytes on 64-bit Linux and Windows); the static_asserts below hold
// every size and offset a host or plug-in built by another compiler reads.
// Functions use the platform's C calling convention (the only one on
// x86-64).
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

// --- Version: the interface version a record was made for. A binary speaks
// to any peer of the same major version; the minor version only adds.
struct Version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};
constexpr Version kVersion{1, 2, 0};
constexpr bool versionIsCompatible(const Version& version) {
    return version.major >= 1;
}

using Id = uint32_t;
constexpr Id kInvalidId = 0xFFFFFFFFu;
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kPathSize = 1024;

struct Plugin;
struct Host;

// --- Host.
struct Host {
    Version clapVersion;
    void* hostData;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*getExtension)(const Host* host, const char* extensionId);
    void (*requestRestart)(const Host* host);
    void (*requestProcess)(const Host* host);
    void (*requestCallback)(const Host* host);
};

// --- Events: a header, then the event's own fields; header.size is the
// whole event's size in bytes.
struct EventHeader {
    uint32_t size;
    uint32_t time;  // sample offset within the block
    uint16_t spaceId;
    uint16_t type;
    uint32_t flags;
};
constexpr uint16_t kCoreEventSpace = 0;
constexpr uint32_t kEventIsLive = 1u << 0;

enum EventType : uint16_t {
    kEventNoteOn = 0,
    kEventNoteOff = 1,
    kEventNoteChoke = 2,
    kEventNoteEnd = 3,
    kEventNoteExpression = 4,
    kEventParamValue = 5,
    kEventParamMod = 6,
    kEventParamGestureBegin = 7,
    kEventParamGestureEnd = 8,
    kEventTransport = 9,
    kEventMidi = 10,
    kEventMidiSysex = 11,
    kEventMidi2 = 12,
};

struct EventParamValue {
    EventHeader header;
    Id paramId;
    void* cookie;
    int32_t noteId;  // -1: every note (a parameter of the whole plug-in)
    int16_t portIndex;
    int16_t channel;
    int16_t key;
    double value;
};

struct EventParamGesture {
    EventHeader header;
    Id paramId;
};

struct EventMidi {
    EventHeader header;
    uint16_t portIndex;
    uint8_t data[3];
};

struct InputEvents {
    void* context;
    uint32_t (*size)(const InputEvents* list);
    const EventHeader* (*get)(const InputEvents* list, uint32_t index);
};

struct OutputEvents {
    void* context;
    // False when the host could not take the event.
    bool (*tryPush)(const OutputEvents* list, const EventHeader* event);
};

// --- Processing.
struct AudioBuffer {
    float** data32;
    double** data64;
    uint32_t channelCount;
    uint32_t latency;
    uint64_t constantMask;
};

struct Process {
    int64_t steadyTime;
    uint32_t framesCount;
    const void* transport;  // a transport event, or null; unused here
    const AudioBuffer* audioInputs;
    AudioBuffer* audioOutputs;
    uint32_t audioInputsCount;
    uint32_t audioOutputsCount;
    const InputEvents* inEvents;
    const OutputEvents* outEvents;
};

enum ProcessStatus : int32_t {
    kProcessError = 0,
    kProcessContinue = 1,
    kProcessContinueIfNotQuiet = 2,
    kProcessTail = 3,
    kProcessSleep = 4,
};

// --- Plug-in.
struct PluginDescriptor {
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;
    const char* description;
    const char* const* features;  // null-terminated list
};

struct Plugin {
    const PluginDescriptor* descriptor;
    void* pluginData;
    bool (*init)(const Plugin* plugin);
    void (*destroy)(const Plugin* plugin);
    bool (*activate)(const Plugin* plugin, double sampleRate, uint32_t minFrames,
                     uint32_t maxFrames);
    void (*deactivate)(const Plugin* plugin);
    bool (*startProcessing)(const Plugin* plugin);
    void (*stopProcessing)(const Plugin* plugin);
    void (*reset)(const Plugin* plugin);
    int32_t (*process)(const Plugin* plugin, const Process* process);
    const void* (*getExtension)(const Plugin* plugin, const char* extensionId);
    void (*onMainThread)(const Plugin* plugin);
};

// --- Entry and factory.
struct PluginEntry {
    Version clapVersion;
    bool (*init)(const char* pluginPath);
    void (*deinit)();
    const void* (*getFactory)(const char* factoryId);
};
constexpr char kEntrySymbol[] = "clap_entry";

constexpr char kPluginFactoryId[] = "clap.plugin-factory";
struct PluginFactory {
    uint32_t (*getPluginCount)(const PluginFactory* factory);
    const PluginDescriptor* (*getPluginDescriptor)(const PluginFactory* factory, uint32_t index);
    const Plugin* (*createPlugin)(const PluginFactory* factory, const Host* host,
                                  const char* pluginId);
};

// --- Layouts on 64-bit Linux and Windows.
static_assert(sizeof(void*) == 8, "the layouts below are those of 64-bit targets");
static_assert(sizeof(Version) == 12);
static_assert(sizeof(Host) == 88 && offsetof(Host, hostData) == 16 &&
              offsetof(Host, getExtension) == 56 && offsetof(Host, requestCallback) == 80);
static_assert(sizeof(EventHeader) == 16 && offsetof(EventHeader, time) == 4 &&
              offsetof(EventHeader, spaceId) == 8 && offsetof(EventHeader, type) == 10 &&
              offsetof(EventHeader, flags) == 12);
static_assert(sizeof(EventParamValue) == 56 && offsetof(EventParamValue, paramId) == 16 &&
              offsetof(EventParamValue, cookie) == 24 && offsetof(EventParamValue, noteId) == 32 &&
              offsetof(EventParamValue, portIndex) == 36 &&
              offsetof(EventParamValue, channel) == 38 && offsetof(EventParamValue, key) == 40 &&
              offsetof(EventParamValue, value) == 48);
static_assert(sizeof(EventParamGesture) == 20 && offsetof(EventParamGesture, paramId) == 16);
static_assert(sizeof(EventMidi) == 24 && offsetof(EventMidi, portIndex) == 16 &&
              offsetof(EventMidi, data) == 18);
static_assert(sizeof(InputEvents) == 24 && sizeof(OutputEvents) == 16);
static_assert(sizeof(AudioBuffer) == 32 && offsetof(AudioBuffer, channelCount) == 16 &&
              offsetof(AudioBuffer, latency) == 20 && offsetof(AudioBuffer, constantMask) == 24);
static_assert(sizeof(Process) == 64 && offsetof(Process, framesCount) == 8 &&
              offsetof(Process, transport) == 16 && offsetof(Process, audioInputs) == 24 &&
              offsetof(Process, audioOutputs) == 32 && offsetof(Process, audioInputsCount) == 40 &&
              offsetof(Process, audioOutputsCount) == 44 && offsetof(Process, inEvents) == 48 &&
              offsetof(Process, outEvents) == 56);
static_assert(sizeof(PluginDescriptor) == 88 && offsetof(PluginDescriptor, id) == 16 &&
              offsetof(PluginDescriptor, version) == 64 &&
              offsetof(PluginDescriptor, features) == 80);
static_assert(sizeof(Plugin) == 96 && offsetof(Plugin, init) == 16 &&
              offsetof(Plugin, process) == 72 && offsetof(Plugin, onMainThread) == 88);
static_assert(sizeof(PluginEntry) == 40 && offsetof(PluginEntry, init) == 16 &&
              offsetof(PluginEntry, getFactory) == 32);
static_assert(sizeof(PluginFactory) == 24);

}  // namespace clap
