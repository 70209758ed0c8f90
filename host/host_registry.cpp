/*
 * Keeps a mutex-guarded map from effects to hosts, a per-thread fallback host that LoadingScope
 * sets and restores, and an atomic count of the calls reported as belonging to no host.
 */
#include "host/host_registry.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Plug-ins call back from the host's audio and user-interface threads alike.
std::mutex registryMutex;
std::unordered_map<AEffect*, PluginHost*>& registry() {
    static std::unordered_map<AEffect*, PluginHost*> effects;
    return effects;
}

// One per thread, so two hosts loading at the same time do not claim each other's calls, and
// reading it needs no lock.
thread_local PluginHost* loadingHost = nullptr;
std::atomic<long> unattributed{0};

}  // namespace

void registerEffect(AEffect* effect, PluginHost* host) {
    std::lock_guard<std::mutex> lock(registryMutex);
    registry()[effect] = host;
}

void unregisterEffect(AEffect* effect) {
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().erase(effect);
}

PluginHost* findHostFor(AEffect* effect) {
    if (effect) {
        std::lock_guard<std::mutex> lock(registryMutex);
        auto found = registry().find(effect);
        if (found != registry().end()) return found->second;
    }
    return loadingHost;
}

// Remembers the earlier host so that scopes can nest: A, then B inside it, then A again.
LoadingScope::LoadingScope(PluginHost* host) : previous(loadingHost) {
    loadingHost = host;
}

LoadingScope::~LoadingScope() {
    loadingHost = previous;
}

long unattributedHostCalls() {
    return unattributed.load(std::memory_order_relaxed);
}

void countUnattributedHostCall() {
    unattributed.fetch_add(1, std::memory_order_relaxed);
}
