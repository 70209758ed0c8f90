// The state extension: the engine's versioned state (engine/engine_state.h)
// through the host's streams. A state the engine refuses changes nothing.
#include <array>
#include <vector>

#include "engine/engine_state.h"
#include "formats/clap/clap_effect.h"

namespace clapface {

namespace {

// A later minor version may add fields; a state far larger than ours is
// no state of ours, and reading stops there.
constexpr size_t kLargestStateRead = 16 * kEngineStateSize;

}  // namespace

bool ClapEffect::saveState(const clap::OutputStream* stream) const {
    if (!stream || !stream->write) return false;
    std::array<uint8_t, kEngineStateSize> bytes{};
    const size_t size = encodeEngineState(effectEngine, bytes);
    size_t written = 0;
    // A stream may take fewer bytes than offered; it is called until all
    // are taken or it answers an error.
    while (written < size) {
        const int64_t taken = stream->write(stream, bytes.data() + written, size - written);
        if (taken <= 0 || (uint64_t)taken > size - written) return false;
        written += (size_t)taken;
    }
    return true;
}

bool ClapEffect::loadState(const clap::InputStream* stream) {
    if (!stream || !stream->read) return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(kEngineStateSize);
    uint8_t chunk[4096];
    while (bytes.size() < kLargestStateRead) {
        const int64_t got = stream->read(stream, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 || (uint64_t)got > sizeof chunk) return false;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    restoringState = true;
    const EngineStateResult result =
        decodeEngineState(effectEngine, bytes.data(), bytes.size(), StateValues::finite);
    restoringState = false;
    if (result != EngineStateResult::applied) return false;
    // The host loaded the values itself; it reads them again.
    rescanValues();
    return true;
}

}  // namespace clapface
