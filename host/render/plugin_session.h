// One plug-in instance as the render command drives it: loaded and opened
// through the host library, checked to be something we can render through,
// with parameters and programs found by the names the plug-in reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_host.h"

class PluginSession {
public:
    PluginSession();

    // Loads the binary, creates the instance and opens it (effOpen). False
    // with a reason when the file is no VST 2.4 plug-in or one that cannot
    // process 32-bit float audio in place of a host (processReplacing).
    bool load(const std::string& path, std::string& error);

    // What a host does before streaming: rate, largest block, resume.
    void start(float sampleRate, int32_t blockSize);

    PluginHost& host() { return pluginHost; }
    const AEffect& effect() const { return *pluginHost.effect(); }
    const std::string& path() const { return pluginPath; }
    int numParameters() const { return effect().numParams; }
    int numPrograms() const { return effect().numPrograms; }
    int numInputs() const { return effect().numInputs; }
    int numOutputs() const { return effect().numOutputs; }

    std::vector<std::string> parameterNames();
    // Every program's name, by effGetProgramNameIndexed where the plug-in
    // answers it, otherwise by selecting each program in turn (the current
    // program is selected again afterwards).
    std::vector<std::string> programNames();

    // The parameter whose name is name: an exact match, or else the one
    // whose name matches ignoring case. False with a reason when none or
    // several match.
    bool findParameter(const std::string& name, int& index, std::string& error);
    // text: a program number, or a name matched as for parameters.
    bool findProgram(const std::string& text, int& index, std::string& error);

private:
    PluginHost pluginHost;
    std::string pluginPath;
};

// Case-insensitive (ASCII) comparison of two names.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);
