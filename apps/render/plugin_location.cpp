/*
 * Finds a default plug-in file by building paths from the running executable's folder and taking
 * the first that is a regular file. findDefaultPlugin walks the list from defaultPluginCandidates,
 * which in turn asks executableDirectory; paths travel between them as UTF-8 strings.
 */
#include "apps/render/plugin_location.h"

#include <filesystem>
#include <system_error>

#include "apps/render/file_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string executableDirectory() {
#ifdef _WIN32
    wchar_t buffer[32768];
    DWORD length = GetModuleFileNameW(nullptr, buffer, (DWORD)(sizeof buffer / sizeof buffer[0]));
    if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) return {};
    std::string path = narrowed(std::wstring(buffer, length));
#else
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path without saying so, so a completely filled buffer counts as a
    // failure.
    if (length <= 0 || (size_t)length >= sizeof buffer) return {};
    std::string path(buffer, (size_t)length);
#endif
    return utf8FromPath(pathFromUtf8(path).parent_path());
}

std::vector<std::string> defaultPluginCandidates(const std::string& fileName,
                                                 const std::string& installedFolder,
                                                 const std::string& builtPath) {
    std::vector<std::string> candidates;
    std::string folder = executableDirectory();
    // Without a folder or a file name, builtPath is the one candidate left.
    if (!folder.empty() && !fileName.empty()) {
        std::filesystem::path here = pathFromUtf8(folder);
        candidates.push_back(utf8FromPath((here / fileName).lexically_normal()));
        if (!installedFolder.empty())
            candidates.push_back(
                utf8FromPath((here / pathFromUtf8(installedFolder) / fileName).lexically_normal()));
        // From /b/apps/render this gives /b/formats/vst2/fileName; lexically_normal folds the ".."
        // as text, without looking at the disk.
        candidates.push_back(
            utf8FromPath((here / ".." / ".." / "formats" / "vst2" / fileName).lexically_normal()));
    }
    if (!builtPath.empty()) candidates.push_back(builtPath);
    return candidates;
}

std::string findDefaultPlugin(const std::string& fileName, const std::string& installedFolder,
                              const std::string& builtPath) {
    for (const std::string& candidate :
         defaultPluginCandidates(fileName, installedFolder, builtPath)) {
        std::error_code error;
        // The error_code overload returns false instead of throwing for a path that cannot be
        // examined, so the search goes on.
        if (std::filesystem::is_regular_file(pathFromUtf8(candidate), error)) return candidate;
    }
    return {};
}
