#include "host/plugin_formats.h"

#include "host/vst2_instance.h"
#include "host/vst3/vst3_instance.h"

std::unique_ptr<PluginInstance> openPluginInstance(const std::string& path, std::string& error,
                                                   const std::string& hostName) {
    if (isVst3Path(path)) return openVst3Instance(path, error, hostName);
    HostOptions options;
    options.productString = hostName;
    return openVst2Instance(path, error, options);
}
