// The render command's arguments: what to do and with which settings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/render/audio_file.h"

// --set NAME=VALUE as given; the session finds the parameter and reads the
// value (parameter_setting.h).
struct ParameterAssignment {
    std::string name;
    std::string text;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    // Reports about the plug-in; any of them, printed in this order.
    bool info = false;
    bool listParams = false;
    bool listPrograms = false;
    // Demo: render the built-in signal through every program into demoDir.
    std::string demoDir;
    double demoSeconds = 5;

    // Render: input and output file.
    std::string input, output;
    // What OUT is written as: --format, else OUT's extension; --bits, else
    // the container's default.
    OutputFormat outputFormat;
    bool formatGiven = false;
    // Render an input that holds fewer frames than its header says.
    bool allowShort = false;
    // Leave an existing OUT alone and fail.
    bool noClobber = false;

    // Batch: every input (files, and the audio files of folders) rendered
    // into outDir under its own name; jobs files at a time, each in a child
    // process of its own. forwarded: the options each child is given.
    std::vector<std::string> inputs;
    std::string outDir;
    int jobs = 0;  // 0: one per processor
    std::vector<std::string> forwarded;

    std::string pluginPath;  // empty: the plug-in built beside the tool
    std::optional<std::string> program;
    // --preset: an .fxp or .fxb file (--program then picks from the bank).
    std::string presetPath;
    std::vector<ParameterAssignment> settings;
    int blockSize = 512;
    std::optional<double> sampleRate;
    std::string midiPath;
    double tailSeconds = 0;

    // Windows: this process is the child a report runs in (a hidden option).
    bool inspectionChild = false;

    bool isDemo() const { return !demoDir.empty(); }
    bool isReport() const { return info || listParams || listPrograms; }
    bool isBatch() const { return !outDir.empty(); }
};

constexpr int kMaxBlockSize = 65536;
constexpr int kMaxJobs = 64;
// The hidden option that makes the process a report's child (Windows).
constexpr const char* kInspectionChildOption = "--inspection-child";

// The container a file name's extension stands for (.wav, .aif, .flac...).
std::optional<AudioContainer> containerForFileName(const std::string& path);

// args without the program name. False with a message on a usage error.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

std::string helpText(const std::string& defaultPlugin);
