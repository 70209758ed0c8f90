// vornak-render: renders audio files, one or a batch, through a plug-in of
// any format the host library loads (by default the VST 2.4 Vornak built
// beside it), renders the demo page of its programs, and describes a
// plug-in.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/render/batch_render.h"
#include "apps/render/command_line.h"
#include "apps/render/demo_page.h"
#include "apps/render/file_paths.h"
#include "apps/render/plugin_inspection.h"
#include "apps/render/plugin_location.h"
#include "apps/render/render_file.h"
#include "apps/render/render_status.h"

#ifndef VORNAK_RENDER_PLUGIN_FILE
#define VORNAK_RENDER_PLUGIN_FILE ""
#endif
#ifndef VORNAK_RENDER_INSTALLED_PLUGIN_FOLDER
#define VORNAK_RENDER_INSTALLED_PLUGIN_FOLDER ""
#endif
#ifndef VORNAK_RENDER_VERSION
#define VORNAK_RENDER_VERSION "unknown"
#endif
#ifndef VORNAK_RENDER_BUILT_PLUGIN
#define VORNAK_RENDER_BUILT_PLUGIN ""
#endif

namespace {

// A bare file name would be looked up by the system's library search
// rules; a file in the current folder is what the user means.
std::string asFilePath(const std::string& path) {
    if (path.find('/') != std::string::npos || path.find('\\') != std::string::npos) return path;
    return "./" + path;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = utf8Arguments(argc, argv);
    std::string defaultPlugin =
        findDefaultPlugin(VORNAK_RENDER_PLUGIN_FILE, VORNAK_RENDER_INSTALLED_PLUGIN_FOLDER,
                          VORNAK_RENDER_BUILT_PLUGIN);

    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, line, error)) {
        std::fprintf(stderr, "vornak-render: %s\nTry 'vornak-render --help'.\n", error.c_str());
        return kExitUsage;
    }
    if (line.version) {
        std::puts("vornak-render " VORNAK_RENDER_VERSION);
        return kExitOk;
    }
    if (line.help) {
        std::fputs(helpText(defaultPlugin).c_str(), stdout);
        return kExitOk;
    }

    std::string pluginPath = line.pluginPath.empty() ? defaultPlugin : asFilePath(line.pluginPath);
    if (pluginPath.empty()) {
        printError(std::string("no plug-in given and none found beside the tool (looked for ") +
                   VORNAK_RENDER_PLUGIN_FILE + "); use --plugin PATH");
        return kExitBadInput;
    }

    if (line.isDemo()) return renderDemo(line, pluginPath);
    if (line.isReport()) {
        if (!line.inspectionChild) return inspectPlugin(line, pluginPath, args);
        becomeInspectionChild();
        return describePlugin(line, pluginPath);
    }
    if (line.isBatch()) return renderBatch(line);
    return renderFile(line, pluginPath);
}
