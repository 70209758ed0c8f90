#include "editor/preset_file_check.h"

#include <cstring>

namespace {

constexpr size_t kChunkHeaderSize = 56;  // up to the first value of a program chunk
constexpr size_t kFirstBankChunk = 156;

uint64_t wordAt(const uint8_t* data, size_t at) {
    return (uint64_t)data[at] << 24 | (uint64_t)data[at + 1] << 16 | (uint64_t)data[at + 2] << 8 |
           data[at + 3];
}

bool tagAt(const uint8_t* data, size_t length, size_t at, const char* tag) {
    return length >= at + 4 && std::memcmp(data + at, tag, 4) == 0;
}

// A program chunk at offset at lies wholly in the data: its header and the
// values its count claims. The end of the chunk goes to end.
bool wholeChunk(const uint8_t* data, size_t length, uint64_t at, uint64_t& end) {
    if (at + kChunkHeaderSize > length) return false;
    end = at + kChunkHeaderSize + 4 * wordAt(data, (size_t)at + 24);
    return end <= length;
}

}  // namespace

PresetFileProblem checkPresetFile(const uint8_t* data, size_t length, bool bank) {
    if (!data || !tagAt(data, length, 0, "CcnK")) return PresetFileProblem::notPreset;
    if (length < 28) return PresetFileProblem::truncated;
    if (!tagAt(data, length, 16, "VRNK")) return PresetFileProblem::notPreset;
    const bool isBank = tagAt(data, length, 8, "FxBk");
    const bool isProgram = tagAt(data, length, 8, "FxCk");
    uint64_t end = 0;
    if (!bank) {
        if (isBank) return PresetFileProblem::bankNotProgram;
        return wholeChunk(data, length, 0, end) ? PresetFileProblem::none
                                                : PresetFileProblem::truncated;
    }
    if (isProgram) return PresetFileProblem::programNotBank;
    // Each chunk takes at least its header, so the walk ends within the data.
    const uint64_t programs = wordAt(data, 24);
    uint64_t at = kFirstBankChunk;
    for (uint64_t i = 0; i < programs; ++i) {
        if (!wholeChunk(data, length, at, end)) return PresetFileProblem::truncated;
        at = end;
    }
    return at <= length ? PresetFileProblem::none : PresetFileProblem::truncated;
}
