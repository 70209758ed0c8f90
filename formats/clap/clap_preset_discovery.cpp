/*
 * Lists the factory bank to a CLAP host as presets, and turns program numbers into load keys and
 * back. A host takes the function table from presetDiscoveryFactory and creates a provider for its
 * indexer; init then declares the one location through that indexer, and getMetadata walks the
 * bank and reports the programs to the host's receiver. The descriptor, location and table are
 * shared constants, so a provider's own state is just its record and its indexer, which live until
 * destroy. Preset loading parses the same keys, so the two key functions must stay exact inverses.
 */
#include "formats/clap/clap_preset_discovery.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/factory_bank.h"
#include "formats/clap/clap_factory.h"
#include "formats/clap/interface/clap_presets.h"

#ifndef VORNAK_VENDOR
#define VORNAK_VENDOR "Vornak Audio"
#endif
#ifndef VORNAK_CLAP_ID
#define VORNAK_CLAP_ID "com.vornakaudio.vornak"
#endif

namespace clapface {

namespace {

// The id is joined from adjacent literals, so an overriding VORNAK_CLAP_ID must be a string
// literal too. factoryCreate accepts this id alone.
const clap::PresetDiscoveryProviderDescriptor kProviderDescriptor{
    clap::kVersion,
    VORNAK_CLAP_ID ".factory-programs",
    "Vornak factory programs",
    VORNAK_VENDOR,
};

const clap::PresetDiscoveryLocation kFactoryLocation{
    clap::kPresetIsFactoryContent,
    "Vornak factory programs",
    clap::kPresetLocationPlugin,
    nullptr,
};

// One provider: its record, whose providerData is this object, and the
// indexer it was made for.
struct ProgramProvider {
    clap::PresetDiscoveryProvider record{};
    const clap::PresetDiscoveryIndexer* indexer = nullptr;
};

const clap::PresetDiscoveryIndexer* indexerOf(const clap::PresetDiscoveryProvider* provider) {
    return provider && provider->providerData
               ? static_cast<const ProgramProvider*>(provider->providerData)->indexer
               : nullptr;
}

bool providerInit(const clap::PresetDiscoveryProvider* provider) {
    const clap::PresetDiscoveryIndexer* indexer = indexerOf(provider);
    return indexer && indexer->declareLocation &&
           indexer->declareLocation(indexer, &kFactoryLocation);
}

// Frees the whole ProgramProvider, and with it the record that provider points to, so the host
// must not use the pointer afterwards.
void providerDestroy(const clap::PresetDiscoveryProvider* provider) {
    if (provider) delete static_cast<ProgramProvider*>(provider->providerData);
}

bool providerGetMetadata(const clap::PresetDiscoveryProvider* /*provider*/, uint32_t locationKind,
                         const char* location,
                         const clap::PresetDiscoveryMetadataReceiver* receiver) {
    // The one location there is: the plug-in itself.
    if (locationKind != clap::kPresetLocationPlugin || location || !receiver ||
        !receiver->beginPreset)
        return false;
    const clap::UniversalPluginId plugin{"clap", vornakDescriptor().id};
    for (int program = 0; program < kProgramCount; ++program) {
        // A factory name fills at most its field; the copy is terminated.
        char name[kFactoryNameSize + 1] = {};
        // Copies the full field whether or not the name fills it; the extra zeroed byte ends a
        // name that does.
        std::memcpy(name, factoryBank[program].name, kFactoryNameSize);
        char key[4];
        programLoadKey(program, key);
        // A receiver that asks to stop ends the listing early, which still counts as success.
        if (!receiver->beginPreset(receiver, name, key)) break;
        if (receiver->addPluginId) receiver->addPluginId(receiver, &plugin);
    }
    return true;
}

const void* providerGetExtension(const clap::PresetDiscoveryProvider* /*provider*/,
                                 const char* /*extensionId*/) {
    return nullptr;
}

uint32_t factoryCount(const clap::PresetDiscoveryFactory* /*factory*/) {
    return 1;
}

const clap::PresetDiscoveryProviderDescriptor* factoryDescriptor(
    const clap::PresetDiscoveryFactory* /*factory*/, uint32_t index) {
    return index == 0 ? &kProviderDescriptor : nullptr;
}

const clap::PresetDiscoveryProvider* factoryCreate(const clap::PresetDiscoveryFactory* /*factory*/,
                                                   const clap::PresetDiscoveryIndexer* indexer,
                                                   const char* providerId) {
    if (!indexer || !providerId || std::strcmp(providerId, kProviderDescriptor.id) != 0)
        return nullptr;
    // A failed allocation becomes a null answer instead of an exception crossing the host's C
    // call.
    auto* provider = new (std::nothrow) ProgramProvider;
    if (!provider) return nullptr;
    provider->indexer = indexer;
    clap::PresetDiscoveryProvider& record = provider->record;
    record.descriptor = &kProviderDescriptor;
    // Both indexerOf and providerDestroy find the object through this pointer.
    record.providerData = provider;
    record.init = providerInit;
    record.destroy = providerDestroy;
    record.getMetadata = providerGetMetadata;
    record.getExtension = providerGetExtension;
    return &record;
}

constexpr clap::PresetDiscoveryFactory kFactory{factoryCount, factoryDescriptor, factoryCreate};

}  // namespace

// Both ids get the same table, as the records do not differ between them. factoryId must not be
// null, since strcmp reads it.
const void* presetDiscoveryFactory(const char* factoryId) {
    if (std::strcmp(factoryId, clap::kPresetDiscoveryFactoryId) == 0 ||
        std::strcmp(factoryId, clap::kPresetDiscoveryFactoryIdDraft) == 0)
        return &kFactory;
    return nullptr;
}

void programLoadKey(int program, char (&key)[4]) {
    std::snprintf(key, sizeof key, "%d", program);
}

// "42" gives 4 * 10 + 2 = 42, while "07", "100" and "4x" give -1. Each character is read only
// after the one before it proved not to be the terminator, so a short key is never read past its
// end.
int programOfLoadKey(const char* key) {
    if (!key || key[0] < '0' || key[0] > '9') return -1;
    // No leading zero, at most two digits.
    if (key[0] == '0') return key[1] == 0 ? 0 : -1;
    int program = key[0] - '0';
    if (key[1] == 0) return program;
    if (key[1] < '0' || key[1] > '9' || key[2] != 0) return -1;
    program = program * 10 + (key[1] - '0');
    return program < kProgramCount ? program : -1;
}

}  // namespace clapface
