#include "host/plugin_formats.h"

#include "host/vst2_instance.h"

std::unique_ptr<PluginInstance> openPluginInstance(const std::string& path, std::string& error,
                                                   const std::string& hostName) {
    HostOptions options;
    options.productString = hostName;
    return openVst2Instance(path, error, options);
}
