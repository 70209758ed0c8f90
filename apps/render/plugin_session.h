// One plug-in instance as the render command drives it: opened through the
// host library in whatever format the path names, with parameters and
// programs found by the names the plug-in reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin_instance.h"

class PluginSession {
public:
    // Opens the plug-in. False with a reason when the file is no plug-in the
    // host library loads or one it cannot stream through.
    bool load(const std::string& path, std::string& error);

    // What a host does before streaming (rate, largest block, activation)
    // and after it.
    void start(float sampleRate, int32_t blockSize);
    void stop();

    PluginInstance& instance() { return *plugin; }
    const std::string& path() const { return pluginPath; }
    int numParameters() { return plugin->numParameters(); }
    int numPrograms() { return plugin->numPrograms(); }
    int numInputs() { return plugin->numInputs(); }
    int numOutputs() { return plugin->numOutputs(); }

    std::vector<std::string> parameterNames();
    std::vector<std::string> programNames() { return plugin->programNames(); }

    // The parameter whose name is name: an exact match, or else the one
    // whose name matches ignoring case. False with a reason when none or
    // several match.
    bool findParameter(const std::string& name, int& index, std::string& error);
    // text: a program number, or a name matched as for parameters.
    bool findProgram(const std::string& text, int& index, std::string& error);

private:
    std::unique_ptr<PluginInstance> plugin;
    std::string pluginPath;
};

// Case-insensitive (ASCII) comparison of two names.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);
