// The presets a CLAP binary describes through its preset-discovery factory
// for one of its plug-ins, as a host's indexer collects them: each provider
// is created and initialised, declares its locations, and describes the
// presets of each. Only the locations inside the binary itself (kind
// "plugin", a null location) are read; the host crawls no folders. Each
// preset is loaded through the plug-in's preset-load by that location and
// its load key.
//
// What a binary answers is bounded: at most kMostPresets presets in all,
// kMostLocations locations of each of kMostProviders providers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/clap/clap_module.h"

struct ClapPreset {
    std::string name;
    std::string loadKey;
};

constexpr size_t kMostPresets = 100000;
constexpr uint32_t kMostProviders = 64;
constexpr size_t kMostLocations = 256;

// The presets of plug-in pluginId (those naming it among their plug-ins),
// in the providers' order; empty when the binary has no preset-discovery
// factory.
std::vector<ClapPreset> discoverClapPresets(const ClapModule& module, const std::string& pluginId);
