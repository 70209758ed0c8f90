/*
 * Picks a loader from the path alone, with VST 2.4 as the fallback for any path the other tests
 * turn down.
 */
#include "host/plugin_formats.h"

#include "host/clap/clap_instance.h"
#include "host/vst2_instance.h"
#include "host/vst3/vst3_instance.h"
#ifdef VORNAK_HOST_LV2
#include "host/lv2/lv2_instance.h"
#endif

std::unique_ptr<PluginInstance> openPluginInstance(const std::string& path, std::string& error,
                                                   const std::string& hostName) {
    if (isVst3Path(path)) return openVst3Instance(path, error, hostName);
    // The size test keeps the subtraction from wrapping on short paths; a bare ".clap" fails it
    // too.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".clap") == 0)
        return openClapInstance(path, error, hostName);
#ifdef VORNAK_HOST_LV2
    if (isLv2BundlePath(path)) return openLv2Instance(path, error);
#endif
    HostOptions options;
    options.productString = hostName;
    return openVst2Instance(path, error, options);
}
