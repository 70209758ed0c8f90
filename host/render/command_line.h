// The render command's arguments: what to do and with which settings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ParameterAssignment {
    std::string name;
    float value = 0;
};

struct CommandLine {
    bool help = false;
    // Reports about the plug-in; any of them, printed in this order.
    bool info = false;
    bool listParams = false;
    bool listPrograms = false;
    // Demo: render the built-in signal through every program into demoDir.
    std::string demoDir;
    double demoSeconds = 5;

    // Render: input and output file.
    std::string input, output;

    std::string pluginPath;  // empty: the plug-in built beside the tool
    std::optional<std::string> program;
    std::vector<ParameterAssignment> settings;
    int blockSize = 512;
    std::optional<double> sampleRate;
    std::string midiPath;
    double tailSeconds = 0;

    bool isDemo() const { return !demoDir.empty(); }
    bool isReport() const { return info || listParams || listPrograms; }
};

constexpr int kMaxBlockSize = 65536;

// args without the program name. False with a message on a usage error.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

std::string helpText(const std::string& defaultPlugin);
