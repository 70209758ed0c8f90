// Where the render command looks for its default plug-in: beside its own
// executable, then in the installed plug-in folder (installedFolder,
// relative to the executable's folder: ../lib/vst when installed), then in
// the build tree's plugin folder (../../plugin from host/render), then at
// the path the build recorded.
#pragma once

#include <string>
#include <vector>

// The folder of the running executable; empty when the system does not say.
std::string executableDirectory();

// The places tried, in order, for a plug-in file named fileName;
// installedFolder and builtPath may be empty (not tried), builtPath is last.
std::vector<std::string> defaultPluginCandidates(const std::string& fileName,
                                                 const std::string& installedFolder,
                                                 const std::string& builtPath);

// The first candidate that exists; empty when none does.
std::string findDefaultPlugin(const std::string& fileName, const std::string& installedFolder,
                              const std::string& builtPath);
