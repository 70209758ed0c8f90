/*
 * Answers the host at the binary's entry: it counts inits against deinits, hands out factories by
 * id while that count is above zero, and creates plug-in instances. A host calls entryInit, asks
 * entryGetFactory for the plug-in factory, reads the descriptor and creates an instance by its id.
 * Ids other than the plug-in factory's go on to preset discovery. The count is the only state that
 * changes here, and it is atomic.
 */
#include "formats/clap/clap_factory.h"

#include <atomic>
#include <cstring>
#include <new>

#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_preset_discovery.h"
#include "vornak_version.h"

#ifndef VORNAK_VENDOR
#define VORNAK_VENDOR "Vornak Audio"
#endif
#ifndef VORNAK_CLAP_ID
#define VORNAK_CLAP_ID "com.vornakaudio.vornak"
#endif
#ifndef VORNAK_WEB_PAGE
#define VORNAK_WEB_PAGE ""
#endif

namespace clapface {

namespace {

// The null entry ends the list; the host finds the length by it, so it must stay last.
const char* const kFeatures[] = {"audio-effect", "filter", "distortion", "stereo", nullptr};

const clap::PluginDescriptor kDescriptor{
    clap::kVersion,
    VORNAK_CLAP_ID,
    "Vornak",
    VORNAK_VENDOR,
    VORNAK_WEB_PAGE,
    "",
    "",
    VORNAK_VERSION,
    "Stereo filter and distortion effect with 47 filter types and 100 programs",
    kFeatures,
};

std::atomic<int> initCount{0};

bool isInitialised() {
    return initCount.load(std::memory_order_relaxed) > 0;
}

uint32_t factoryPluginCount(const clap::PluginFactory* /*factory*/) {
    return 1;
}

const clap::PluginDescriptor* factoryDescriptor(const clap::PluginFactory* /*factory*/,
                                                uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}

const clap::Plugin* factoryCreate(const clap::PluginFactory* /*factory*/, const clap::Host* host,
                                  const char* pluginId) {
    if (!isInitialised() || !host || !pluginId) return nullptr;
    // The version is tested before an instance exists, so an incompatible host never gets a record
    // to call.
    if (!clap::versionIsCompatible(host->clapVersion)) return nullptr;
    if (std::strcmp(pluginId, kDescriptor.id) != 0) return nullptr;
    // A failed allocation gives null instead of an exception crossing into the host. The host then
    // owns the instance and frees it through the record's destroy.
    auto* effect = new (std::nothrow) ClapEffect(host, &kDescriptor);
    return effect ? effect->plugin() : nullptr;
}

constexpr clap::PluginFactory kFactory{factoryPluginCount, factoryDescriptor, factoryCreate};

}  // namespace

const clap::PluginDescriptor& vornakDescriptor() {
    return kDescriptor;
}

bool entryInit(const char* /*pluginPath*/) {
    initCount.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void entryDeinit() {
    // A deinit without its init is ignored.
    int count = initCount.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the zero test runs again: if two deinits meet at 1, one
    // takes it to 0 and the other stops.
    while (count > 0 && !initCount.compare_exchange_weak(count, count - 1)) {
    }
}

const void* entryGetFactory(const char* factoryId) {
    if (!isInitialised() || !factoryId) return nullptr;
    if (std::strcmp(factoryId, clap::kPluginFactoryId) == 0) return &kFactory;
    return presetDiscoveryFactory(factoryId);
}

}  // namespace clapface
