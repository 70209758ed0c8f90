// Our declaration of the CLAP 1.x extensions Vornak uses, on both sides:
// audio ports, note ports, parameters, state, latency, the editor window
// (gui), and the host's timer and file-descriptor support that drive the
// editor on Linux. An extension is a record of functions found by its id
// through Plugin::getExtension or Host::getExtension.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/interface/clap_core.h"

namespace clap {

// --- Audio ports.
constexpr char kExtAudioPorts[] = "clap.audio-ports";
constexpr char kPortStereo[] = "stereo";
constexpr uint32_t kAudioPortIsMain = 1u << 0;

struct AudioPortInfo {
    Id id;
    char name[kNameSize];
    uint32_t flags;
    uint32_t channelCount;
    const char* portType;
    Id inPlacePair;  // the port of the other direction that may share buffers
};

struct PluginAudioPorts {
    uint32_t (*count)(const Plugin* plugin, bool isInput);
    bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, AudioPortInfo* info);
};

// --- Note ports (here: one MIDI input).
constexpr char kExtNotePorts[] = "clap.note-ports";
constexpr uint32_t kNoteDialectClap = 1u << 0;
constexpr uint32_t kNoteDialectMidi = 1u << 1;
constexpr uint32_t kNoteDialectMidiMpe = 1u << 2;
constexpr uint32_t kNoteDialectMidi2 = 1u << 3;

struct NotePortInfo {
    Id id;
    uint32_t supportedDialects;
    uint32_t preferredDialect;
    char name[kNameSize];
};

struct PluginNotePorts {
    uint32_t (*count)(const Plugin* plugin, bool isInput);
    bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, NotePortInfo* info);
};

// --- Parameters.
constexpr char kExtParams[] = "clap.params";
enum ParamFlag : uint32_t {
    kParamIsStepped = 1u << 0,
    kParamIsPeriodic = 1u << 1,
    kParamIsHidden = 1u << 2,
    kParamIsReadonly = 1u << 3,
    kParamIsBypass = 1u << 4,
    kParamIsAutomatable = 1u << 5,
    kParamIsModulatable = 1u << 10,
    kParamRequiresProcess = 1u << 15,
    kParamIsEnum = 1u << 16,
};

struct ParamInfo {
    Id id;
    uint32_t flags;
    void* cookie;
    char name[kNameSize];
    char module[kPathSize];  // "/"-separated group path
    double minValue;
    double maxValue;
    double defaultValue;
};

struct PluginParams {
    uint32_t (*count)(const Plugin* plugin);
    bool (*getInfo)(const Plugin* plugin, uint32_t paramIndex, ParamInfo* info);
    bool (*getValue)(const Plugin* plugin, Id paramId, double* value);
    bool (*valueToText)(const Plugin* plugin, Id paramId, double value, char* text,
                        uint32_t capacity);
    bool (*textToValue)(const Plugin* plugin, Id paramId, const char* text, double* value);
    // Applies in's events and reports the plug-in's own changes to out, while
    // not processing (or on the audio thread in place of a process call).
    void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

constexpr uint32_t kParamRescanValues = 1u << 0;
constexpr uint32_t kParamRescanText = 1u << 1;
constexpr uint32_t kParamRescanInfo = 1u << 2;
constexpr uint32_t kParamRescanAll = 1u << 3;

struct HostParams {
    void (*rescan)(const Host* host, uint32_t flags);
    void (*clear)(const Host* host, Id paramId, uint32_t flags);
    void (*requestFlush)(const Host* host);
};

// --- State: an opaque block through the host's streams. Both answer the
// bytes moved, 0 at the end of an input stream, or a negative number on error.
constexpr char kExtState[] = "clap.state";
struct OutputStream {
    void* context;
    int64_t (*write)(const OutputStream* stream, const void* buffer, uint64_t size);
};
struct InputStream {
    void* context;
    int64_t (*read)(const InputStream* stream, void* buffer, uint64_t size);
};
struct PluginState {
    bool (*save)(const Plugin* plugin, const OutputStream* stream);
    bool (*load)(const Plugin* plugin, const InputStream* stream);
};
struct HostState {
    void (*markDirty)(const Host* host);
};

// --- Latency.
constexpr char kExtLatency[] = "clap.latency";
struct PluginLatency {
    uint32_t (*get)(const Plugin* plugin);
};

// --- Editor window.
constexpr char kExtGui[] = "clap.gui";
constexpr char kWindowApiX11[] = "x11";
constexpr char kWindowApiWin32[] = "win32";

struct Window {
    const char* api;
    union {
        unsigned long x11;  // an X11 window id
        void* win32;        // an HWND
        void* pointer;
    };
};

struct GuiResizeHints {
    bool canResizeHorizontally;
    bool canResizeVertically;
    bool preserveAspectRatio;
    uint32_t aspectRatioWidth;
    uint32_t aspectRatioHeight;
};

struct PluginGui {
    bool (*isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
    bool (*getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
    bool (*create)(const Plugin* plugin, const char* api, bool isFloating);
    void (*destroy)(const Plugin* plugin);
    bool (*setScale)(const Plugin* plugin, double scale);
    bool (*getSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*canResize)(const Plugin* plugin);
    bool (*getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
    bool (*adjustSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*setSize)(const Plugin* plugin, uint32_t width, uint32_t height);
    bool (*setParent)(const Plugin* plugin, const Window* window);
    bool (*setTransient)(const Plugin* plugin, const Window* window);
    void (*suggestTitle)(const Plugin* plugin, const char* title);
    bool (*show)(const Plugin* plugin);
    bool (*hide)(const Plugin* plugin);
};

struct HostGui {
    void (*resizeHintsChanged)(const Host* host);
    bool (*requestResize)(const Host* host, uint32_t width, uint32_t height);
    bool (*requestShow)(const Host* host);
    bool (*requestHide)(const Host* host);
    void (*closed)(const Host* host, bool wasDestroyed);
};

// --- Timers and file descriptors of the host's main-thread loop.
constexpr char kExtTimerSupport[] = "clap.timer-support";
struct PluginTimerSupport {
    void (*onTimer)(const Plugin* plugin, Id timerId);
};
struct HostTimerSupport {
    bool (*registerTimer)(const Host* host, uint32_t periodMs, Id* timerId);
    bool (*unregisterTimer)(const Host* host, Id timerId);
};

constexpr char kExtPosixFdSupport[] = "clap.posix-fd-support";
constexpr uint32_t kPosixFdRead = 1u << 0;
constexpr uint32_t kPosixFdWrite = 1u << 1;
constexpr uint32_t kPosixFdError = 1u << 2;
struct PluginPosixFdSupport {
    void (*onFd)(const Plugin* plugin, int fd, uint32_t flags);
};
struct HostPosixFdSupport {
    bool (*registerFd)(const Host* host, int fd, uint32_t flags);
    bool (*modifyFd)(const Host* host, int fd, uint32_t flags);
    bool (*unregisterFd)(const Host* host, int fd);
};

// --- Layouts on 64-bit Linux and Windows.
static_assert(sizeof(AudioPortInfo) == 288 && offsetof(AudioPortInfo, name) == 4 &&
              offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channelCount) == 264 &&
              offsetof(AudioPortInfo, portType) == 272 &&
              offsetof(AudioPortInfo, inPlacePair) == 280);
static_assert(sizeof(PluginAudioPorts) == 16);
static_assert(sizeof(NotePortInfo) == 268 && offsetof(NotePortInfo, preferredDialect) == 8 &&
              offsetof(NotePortInfo, name) == 12);
static_assert(sizeof(ParamInfo) == 1320 && offsetof(ParamInfo, flags) == 4 &&
              offsetof(ParamInfo, cookie) == 8 && offsetof(ParamInfo, name) == 16 &&
              offsetof(ParamInfo, module) == 272 && offsetof(ParamInfo, minValue) == 1296 &&
              offsetof(ParamInfo, maxValue) == 1304 && offsetof(ParamInfo, defaultValue) == 1312);
static_assert(sizeof(PluginParams) == 48 && sizeof(HostParams) == 24);
static_assert(sizeof(OutputStream) == 16 && sizeof(InputStream) == 16 && sizeof(PluginState) == 16);
static_assert(sizeof(Window) == 16 && offsetof(Window, x11) == 8);
static_assert(sizeof(GuiResizeHints) == 12 && offsetof(GuiResizeHints, aspectRatioWidth) == 4);
static_assert(sizeof(PluginGui) == 120 && offsetof(PluginGui, setParent) == 80 &&
              offsetof(PluginGui, hide) == 112);
static_assert(sizeof(HostGui) == 40);
static_assert(sizeof(HostTimerSupport) == 16 && sizeof(HostPosixFdSupport) == 24);

}  // namespace clap
