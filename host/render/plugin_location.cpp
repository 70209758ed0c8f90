/*
 * Builds an ordered list of paths where the plug-in binary may lie, mostly relative to the running
 * program's own folder, and picks the first that is a regular file. Nothing is loaded here, and an
 * empty string means that nothing was found.
 */
#include "host/render/plugin_location.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string executableDirectory() {
#ifdef _WIN32
    char buffer[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, buffer, (DWORD)sizeof buffer);
    // A result as long as the buffer may be a cut-off path, so it counts as failure.
    if (length == 0 || length >= sizeof buffer) return {};
    std::string path(buffer, length);
#else
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || (size_t)length >= sizeof buffer) return {};
    // readlink writes no terminating zero, so the length must be passed.
    std::string path(buffer, (size_t)length);
#endif
    return std::filesystem::path(path).parent_path().string();
}

std::vector<std::string> defaultPluginCandidates(const std::string& fileName,
                                                 const std::string& installedFolder,
                                                 const std::string& builtPath) {
    std::vector<std::string> candidates;
    std::string folder = executableDirectory();
    if (!folder.empty() && !fileName.empty()) {
        std::filesystem::path here(folder);
        candidates.push_back((here / fileName).lexically_normal().string());
        if (!installedFolder.empty())
            candidates.push_back((here / installedFolder / fileName).lexically_normal().string());
        // From /b/host/render this gives /b/formats/vst2/fileName; the ".." steps are resolved in
        // the text alone, without touching the disk.
        candidates.push_back(
            (here / ".." / ".." / "formats" / "vst2" / fileName).lexically_normal().string());
    }
    if (!builtPath.empty()) candidates.push_back(builtPath);
    return candidates;
}

std::string findDefaultPlugin(const std::string& fileName, const std::string& installedFolder,
                              const std::string& builtPath) {
    for (const std::string& candidate :
         defaultPluginCandidates(fileName, installedFolder, builtPath)) {
        std::error_code error;
        // With the error code, an unreadable candidate is skipped instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}
