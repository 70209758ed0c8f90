/*
 * Walks the colon-separated list once from left to right and returns the first joined path that
 * access() reports as executable.
 */
#include "gui/platform/posix/program_path.h"

#include <unistd.h>

#include <string_view>

std::string findProgramOnPath(const char* name, const char* searchPath) {
    if (!name || !*name || !searchPath) return {};
    const std::string_view folders = searchPath;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string_view::npos) end = folders.size();
        const std::string_view folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            std::string candidate(folder);
            candidate += '/';
            candidate += name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        // After the last folder end equals the size, so start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return {};
}
