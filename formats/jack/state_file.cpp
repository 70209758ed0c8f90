/*
 * Moves the engine's state between memory and one file. Loading has three ends: no file, a state
 * the decoder applied, or a refusal, which goes through setAside so that the bad file is moved
 * away and explained. Saving encodes into memory first and only then touches the disk, so a failed
 * encoding leaves folders and file as they were.
 */
#include "formats/jack/state_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/whole_file.h"
#include "engine/engine.h"
#include "engine/engine_state.h"

namespace {

// A state is kEngineStateSize bytes; a later minor version adds a little.
// Anything this large is no state of ours.
constexpr size_t kMaxStateFileSize = 1 << 20;

bool isFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as one.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p of the folder that holds path.
bool makeParentFolders(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Ends the recursion: a bare file name needs no folder, and the root exists. For /a/b/c.state
    // with only /a present, the inner call finds /a and the outer one then makes /a/b.
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = path.substr(0, slash);
    if (isFolder(folder)) return true;
    if (!makeParentFolders(folder)) return false;
    // EEXIST is accepted because another process may have made the folder since the check above.
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

const char* whyRefused(EngineStateResult result) {
    switch (result) {
        case EngineStateResult::notOurs:
            return "it is not a Vornak state";
        case EngineStateResult::unsupportedVersion:
            return "it was saved by a newer Vornak whose state this version cannot read";
        // applied is listed only to complete the switch; loadStateFile asks for a reason only
        // after a refusal.
        case EngineStateResult::damaged:
        case EngineStateResult::applied:
            break;
    }
    return "it is damaged";
}

// Returns setAside even when the rename fails, so the caller still reports the message, which then
// carries the system's reason.
StateLoad setAside(const std::string& path, const std::string& why, std::string& message) {
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        message = "the saved state " + path + " was not used (" + why + "); it is kept as " +
                  aside + " and the factory bank is loaded";
    else
        message = "the saved state " + path + " was not used (" + why +
                  ") and could not be renamed to " + aside + " (" + std::strerror(errno) +
                  "); the factory bank is loaded";
    return StateLoad::setAside;
}

}  // namespace

std::string defaultStatePath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
    if (configHome && configHome[0] == '/') {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        // An empty path means there is nowhere to save; main then skips both loading and saving.
        if (!home || home[0] == 0) return {};
        folder = std::string(home) + "/.config";
    }
    return folder + "/vornak/vornak-jack.state";
}

StateLoad loadStateFile(Engine& engine, const std::string& path, std::string& message) {
    message.clear();
    struct stat info;
    // Only ENOENT counts as a first run. Other stat failures go on to the read, whose failure sets
    // the file aside.
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return StateLoad::missing;
    std::vector<uint8_t> contents;
    if (!readWholeFile(path, kMaxStateFileSize, contents))
        return setAside(path, "it cannot be read or is far too large", message);
    const EngineStateResult result = decodeEngineState(engine, contents.data(), contents.size());
    if (result != EngineStateResult::applied) return setAside(path, whyRefused(result), message);
    return StateLoad::applied;
}

bool saveStateFile(const Engine& engine, const std::string& path, std::string& error) {
    std::vector<uint8_t> state(kEngineStateSize);
    // Any size other than the full one counts as failure, so a partial state is not written.
    if (encodeEngineState(engine, state) != kEngineStateSize) {
        error = "the state could not be encoded";
        return false;
    }
    if (!makeParentFolders(path)) {
        error = "cannot make the folder of " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!writeFileReplacing(path, state)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
