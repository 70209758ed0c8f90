/*
 * Collects one plug-in's presets by handing callback records to the binary's discovery providers.
 * For each provider, init first fills an Indexer with locations, then getMetadata describes each
 * usable location to a fresh Receiver. The Receivers append to one shared result list, so the
 * preset limit holds across providers, not per provider. Callbacks find their object through the
 * data pointer in the record, so an Indexer or Receiver must stay at its address while a provider
 * can still call it.
 */
#include "host/clap/clap_preset_list.h"

#include <algorithm>
#include <cstring>

#include "formats/clap/interface/clap_presets.h"

namespace {

// Keeps only the kind and whether a location string was given, so no pointer into the provider's
// memory is held after the declaring call.
struct DeclaredLocation {
    uint32_t kind;
    bool hasLocation;
};

// The indexer of one provider: what its init declares.
struct Indexer {
    clap::PresetDiscoveryIndexer record{};
    std::vector<DeclaredLocation> locations;

    Indexer() {
        record.clapVersion = clap::kVersion;
        record.name = "Vornak host";
        record.vendor = "Vornak";
        record.url = "";
        record.version = "1.0";
        // The lambdas capture nothing, so that they convert to plain function pointers; this
        // pointer is their only way back to the locations. A copied Indexer would still point at
        // the original.
        record.indexerData = this;
        // File types and sound packs are taken and not used: no folder is
        // crawled.
        record.declareFiletype = [](const clap::PresetDiscoveryIndexer* indexer,
                                    const clap::PresetDiscoveryFiletype* filetype) {
            return indexer && filetype;
        };
        record.declareLocation = [](const clap::PresetDiscoveryIndexer* indexer,
                                    const clap::PresetDiscoveryLocation* location) {
            if (!indexer || !location) return false;
            auto& list = static_cast<Indexer*>(indexer->indexerData)->locations;
            // With 256 locations listed, the next is refused and the earlier ones stay.
            if (list.size() >= kMostLocations) return false;
            list.push_back({location->kind, location->location != nullptr});
            return true;
        };
        record.declareSoundpack = [](const clap::PresetDiscoveryIndexer* indexer,
                                     const clap::PresetDiscoverySoundpack* soundpack) {
            return indexer && soundpack;
        };
        record.getExtension = [](const clap::PresetDiscoveryIndexer*, const char*) -> const void* {
            return nullptr;
        };
    }
};

// The receiver of one location's presets: a preset is kept once it names
// the plug-in, when the next one begins or the location ends.
struct Receiver {
    clap::PresetDiscoveryMetadataReceiver record{};
    // Both references belong to the caller and must outlive the receiver.
    const std::string& pluginId;
    std::vector<ClapPreset>& presets;
    ClapPreset preset;
    bool open = false;
    bool forThePlugin = false;

    Receiver(const std::string& id, std::vector<ClapPreset>& list) : pluginId(id), presets(list) {
        record.receiverData = this;
        record.onError = [](const clap::PresetDiscoveryMetadataReceiver*, int32_t, const char*) {};
        record.beginPreset = [](const clap::PresetDiscoveryMetadataReceiver* receiver,
                                const char* name, const char* loadKey) {
            Receiver& self = of(receiver);
            // Runs before the new preset is judged, so the preceding one is stored even when this
            // one is refused, and before its fields are overwritten.
            self.finish();
            // A preset inside a container is loaded by its key.
            if (!loadKey || self.presets.size() >= kMostPresets) return false;
            self.preset = {name ? name : "", loadKey};
            self.open = true;
            return true;
        };
        record.addPluginId = [](const clap::PresetDiscoveryMetadataReceiver* receiver,
                                const clap::UniversalPluginId* plugin) {
            Receiver& self = of(receiver);
            // One match is enough: a later id of another plug-in leaves the flag set. The same id
            // under another abi does not count.
            if (plugin && plugin->abi && plugin->id && std::strcmp(plugin->abi, "clap") == 0 &&
                self.pluginId == plugin->id)
                self.forThePlugin = true;
        };
        record.setSoundpackId = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setFlags = [](const clap::PresetDiscoveryMetadataReceiver*, uint32_t) {};
        record.addCreator = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setDescription = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setTimestamps = [](const clap::PresetDiscoveryMetadataReceiver*, clap::Timestamp,
                                  clap::Timestamp) {};
        record.addFeature = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.addExtraInfo = [](const clap::PresetDiscoveryMetadataReceiver*, const char*,
                                 const char*) {};
    }

    static Receiver& of(const clap::PresetDiscoveryMetadataReceiver* receiver) {
        return *static_cast<Receiver*>(receiver->receiverData);
    }

    // Needs both flags: addPluginId may still be called after a refused beginPreset, setting
    // forThePlugin while open is false, and then nothing is stored. Clearing both keeps one
    // preset's match from passing to the next.
    void finish() {
        if (open && forThePlugin && presets.size() < kMostPresets) presets.push_back(preset);
        open = false;
        forThePlugin = false;
    }
};

const clap::PresetDiscoveryFactory* presetDiscoveryFactory(const ClapModule& module) {
    const void* factory = module.factory(clap::kPresetDiscoveryFactoryId);
    // The draft id is asked only when the first id gives null; either answer is read through the
    // same record type.
    if (!factory) factory = module.factory(clap::kPresetDiscoveryFactoryIdDraft);
    return static_cast<const clap::PresetDiscoveryFactory*>(factory);
}

void readProvider(const clap::PresetDiscoveryFactory& factory, const char* providerId,
                  const std::string& pluginId, std::vector<ClapPreset>& presets) {
    // Declared ahead of the provider and alive until after destroy, since the provider is given a
    // pointer to its record.
    Indexer indexer;
    const clap::PresetDiscoveryProvider* provider =
        factory.create(&factory, &indexer.record, providerId);
    if (!provider) return;
    // When init fails no metadata is read, yet destroy below still runs for the created provider.
    if (provider->init && provider->init(provider) && provider->getMetadata) {
        for (const DeclaredLocation& location : indexer.locations) {
            // Inside the binary: the location is null.
            if (location.kind != clap::kPresetLocationPlugin || location.hasLocation) continue;
            Receiver receiver(pluginId, presets);
            provider->getMetadata(provider, location.kind, nullptr, &receiver.record);
            // Stores the last preset, which no later beginPreset closes: of A and B, A is stored
            // when B begins and B here. The result of getMetadata is not looked at, so presets
            // described before a failure are kept.
            receiver.finish();
        }
    }
    if (provider->destroy) provider->destroy(provider);
}

}  // namespace

std::vector<ClapPreset> discoverClapPresets(const ClapModule& module, const std::string& pluginId) {
    std::vector<ClapPreset> presets;
    const clap::PresetDiscoveryFactory* factory = presetDiscoveryFactory(module);
    // Tested once here, so that readProvider can call create directly.
    if (!factory || !factory->count || !factory->getDescriptor || !factory->create) return presets;
    // A factory reporting 200 providers has only indices 0 to 63 read.
    const uint32_t count = std::min(factory->count(factory), kMostProviders);
    for (uint32_t i = 0; i < count; ++i) {
        const clap::PresetDiscoveryProviderDescriptor* descriptor =
            factory->getDescriptor(factory, i);
        // A provider without a descriptor or id is passed over and the rest are still read.
        if (!descriptor || !descriptor->id) continue;
        readProvider(*factory, descriptor->id, pluginId, presets);
    }
    return presets;
}
