// Our declaration of CLAP 1.2's preset pieces: the preset-discovery factory
// (a host's indexer asks a provider where presets are and what each one
// is, without creating a plug-in) and the preset-load extension (a plug-in
// loads one of them by its location and load key), on both sides.
//
// A preset inside the plug-in's own binary has the location kind "plugin"
// and a null location; its load key is a string of the plug-in's choosing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/interface/clap_core.h"

namespace clap {

// --- Preset discovery. The factory comes from PluginEntry::getFactory; 1.2
// names it ".../2", hosts of the draft ".../draft-2" (the same records).
constexpr char kPresetDiscoveryFactoryId[] = "clap.preset-discovery-factory/2";
constexpr char kPresetDiscoveryFactoryIdDraft[] = "clap.preset-discovery-factory/draft-2";

enum PresetLocationKind : uint32_t {
    kPresetLocationFile = 0,    // a path in the file system
    kPresetLocationPlugin = 1,  // inside the plug-in's binary; the location is null
};

enum PresetFlag : uint32_t {
    kPresetIsFactoryContent = 1u << 0,
    kPresetIsUserContent = 1u << 1,
    kPresetIsDemoContent = 1u << 2,
    kPresetIsFavorite = 1u << 3,
};

using Timestamp = uint64_t;  // seconds since 1970; 0: unknown
constexpr Timestamp kTimestampUnknown = 0;

// A plug-in of any format: abi "clap", "vst3", ...; id as that format
// writes it (a CLAP plug-in's id).
struct UniversalPluginId {
    const char* abi;
    const char* id;
};

// The host's receiver of one location's presets. beginPreset starts each
// preset (name and load key are required for presets inside a container);
// the calls after it describe that preset. beginPreset answering false
// asks the provider to stop.
struct PresetDiscoveryMetadataReceiver {
    void* receiverData;
    void (*onError)(const PresetDiscoveryMetadataReceiver* receiver, int32_t osError,
                    const char* message);
    bool (*beginPreset)(const PresetDiscoveryMetadataReceiver* receiver, const char* name,
                        const char* loadKey);
    void (*addPluginId)(const PresetDiscoveryMetadataReceiver* receiver,
                        const UniversalPluginId* pluginId);
    void (*setSoundpackId)(const PresetDiscoveryMetadataReceiver* receiver,
                           const char* soundpackId);
    void (*setFlags)(const PresetDiscoveryMetadataReceiver* receiver, uint32_t flags);
    void (*addCreator)(const PresetDiscoveryMetadataReceiver* receiver, const char* creator);
    void (*setDescription)(const PresetDiscoveryMetadataReceiver* receiver,
                           const char* description);
    void (*setTimestamps)(const PresetDiscoveryMetadataReceiver* receiver, Timestamp creation,
                          Timestamp modification);
    void (*addFeature)(const PresetDiscoveryMetadataReceiver* receiver, const char* feature);
    void (*addExtraInfo)(const PresetDiscoveryMetadataReceiver* receiver, const char* key,
                         const char* value);
};

struct PresetDiscoveryFiletype {
    const char* name;
    const char* description;    // may be null
    const char* fileExtension;  // without the dot; null or empty: every file
};

struct PresetDiscoveryLocation {
    uint32_t flags;  // PresetFlag
    const char* name;
    uint32_t kind;         // PresetLocationKind
    const char* location;  // a path, or null for kPresetLocationPlugin
};

struct PresetDiscoverySoundpack {
    uint32_t flags;
    const char* id;
    const char* name;
    const char* description;
    const char* homepageUrl;
    const char* vendor;
    const char* imagePath;
    Timestamp releaseTimestamp;
};

struct PresetDiscoveryProviderDescriptor {
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;  // may be null
};

// One provider, made for one indexer; its calls come from one thread at a
// time. init declares the locations (and file types, sound packs) through
// the indexer; getMetadata describes the presets of one location.
struct PresetDiscoveryProvider {
    const PresetDiscoveryProviderDescriptor* descriptor;
    void* providerData;
    bool (*init)(const PresetDiscoveryProvider* provider);
    void (*destroy)(const PresetDiscoveryProvider* provider);
    bool (*getMetadata)(const PresetDiscoveryProvider* provider, uint32_t locationKind,
                        const char* location, const PresetDiscoveryMetadataReceiver* receiver);
    const void* (*getExtension)(const PresetDiscoveryProvider* provider, const char* extensionId);
};

// The host's side of a provider.
struct PresetDiscoveryIndexer {
    Version clapVersion;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexerData;
    bool (*declareFiletype)(const PresetDiscoveryIndexer* indexer,
                            const PresetDiscoveryFiletype* filetype);
    bool (*declareLocation)(const PresetDiscoveryIndexer* indexer,
                            const PresetDiscoveryLocation* location);
    bool (*declareSoundpack)(const PresetDiscoveryIndexer* indexer,
                             const PresetDiscoverySoundpack* soundpack);
    const void* (*getExtension)(const PresetDiscoveryIndexer* indexer, const char* extensionId);
};

// Every function may be called from any thread. A provider made by create
// goes through its own destroy.
struct PresetDiscoveryFactory {
    uint32_t (*count)(const PresetDiscoveryFactory* factory);
    const PresetDiscoveryProviderDescriptor* (*getDescriptor)(const PresetDiscoveryFactory* factory,
                                                              uint32_t index);
    const PresetDiscoveryProvider* (*create)(const PresetDiscoveryFactory* factory,
                                             const PresetDiscoveryIndexer* indexer,
                                             const char* providerId);
};

// --- Preset load (main thread on both sides). 1.2 names it ".../2",
// hosts of the draft ".draft/2" (the same records).
constexpr char kExtPresetLoad[] = "clap.preset-load/2";
constexpr char kExtPresetLoadDraft[] = "clap.preset-load.draft/2";

struct PluginPresetLoad {
    bool (*fromLocation)(const Plugin* plugin, uint32_t locationKind, const char* location,
                         const char* loadKey);
};

struct HostPresetLoad {
    // fromLocation failed; osError 0 where no system error applies.
    void (*onError)(const Host* host, uint32_t locationKind, const char* location,
                    const char* loadKey, int32_t osError, const char* message);
    // The plug-in loaded this preset by itself (a container's preset
    // names its load key, any other a null key).
    void (*loaded)(const Host* host, uint32_t locationKind, const char* location,
                   const char* loadKey);
};

// --- Layouts on 64-bit Linux and Windows.
static_assert(sizeof(UniversalPluginId) == 16 && offsetof(UniversalPluginId, id) == 8);
static_assert(sizeof(PresetDiscoveryMetadataReceiver) == 88 &&
              offsetof(PresetDiscoveryMetadataReceiver, beginPreset) == 16 &&
              offsetof(PresetDiscoveryMetadataReceiver, addPluginId) == 24 &&
              offsetof(PresetDiscoveryMetadataReceiver, setFlags) == 40 &&
              offsetof(PresetDiscoveryMetadataReceiver, setTimestamps) == 64 &&
              offsetof(PresetDiscoveryMetadataReceiver, addExtraInfo) == 80);
static_assert(sizeof(PresetDiscoveryFiletype) == 24);
static_assert(sizeof(PresetDiscoveryLocation) == 32 &&
              offsetof(PresetDiscoveryLocation, name) == 8 &&
              offsetof(PresetDiscoveryLocation, kind) == 16 &&
              offsetof(PresetDiscoveryLocation, location) == 24);
static_assert(sizeof(PresetDiscoverySoundpack) == 64 &&
              offsetof(PresetDiscoverySoundpack, id) == 8 &&
              offsetof(PresetDiscoverySoundpack, releaseTimestamp) == 56);
static_assert(sizeof(PresetDiscoveryProviderDescriptor) == 40 &&
              offsetof(PresetDiscoveryProviderDescriptor, id) == 16 &&
              offsetof(PresetDiscoveryProviderDescriptor, vendor) == 32);
static_assert(sizeof(PresetDiscoveryProvider) == 48 &&
              offsetof(PresetDiscoveryProvider, providerData) == 8 &&
              offsetof(PresetDiscoveryProvider, getMetadata) == 32 &&
              offsetof(PresetDiscoveryProvider, getExtension) == 40);
static_assert(sizeof(PresetDiscoveryIndexer) == 88 &&
              offsetof(PresetDiscoveryIndexer, name) == 16 &&
              offsetof(PresetDiscoveryIndexer, indexerData) == 48 &&
              offsetof(PresetDiscoveryIndexer, declareFiletype) == 56 &&
              offsetof(PresetDiscoveryIndexer, declareLocation) == 64 &&
              offsetof(PresetDiscoveryIndexer, getExtension) == 80);
static_assert(sizeof(PresetDiscoveryFactory) == 24 &&
              offsetof(PresetDiscoveryFactory, create) == 16);
static_assert(sizeof(PluginPresetLoad) == 8 && sizeof(HostPresetLoad) == 16);

}  // namespace clap
