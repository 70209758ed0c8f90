#include "engine/engine_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/factory_bank.h"

namespace {

constexpr uint8_t kMagic[4] = {'V', 'R', 'N', 'S'};

constexpr size_t kMajorAt = 4;
constexpr size_t kMinorAt = 6;
constexpr size_t kByteSizeAt = 8;
constexpr size_t kProgramCountAt = 12;
constexpr size_t kParamCountAt = 16;
constexpr size_t kProgramsAt = 20;
constexpr size_t kNameFieldSize = kProgramNameSize;
constexpr size_t kCurrentSize = 4;
constexpr size_t kChecksumSize = 4;
// A state of no programs: the header, the current program and the checksum.
constexpr uint64_t kSmallestState = kProgramsAt + kCurrentSize + kChecksumSize;

constexpr size_t recordSize(uint64_t paramCount) {
    return (size_t)(kNameFieldSize + 4 * paramCount);
}

static_assert(kEngineStateSize ==
              kProgramsAt + kProgramCount * recordSize(kParamCount) + kCurrentSize + kChecksumSize);

void put16(uint8_t* at, uint16_t value) {
    at[0] = (uint8_t)value;
    at[1] = (uint8_t)(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    at[0] = (uint8_t)value;
    at[1] = (uint8_t)(value >> 8);
    at[2] = (uint8_t)(value >> 16);
    at[3] = (uint8_t)(value >> 24);
}

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320, all ones in
// and out), with its table made at compile time. The engine's own: the engine
// takes nothing from the shared building blocks.
constexpr std::array<uint32_t, 256> crcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint32_t checksumOf(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint16_t get16(const uint8_t* at) {
    return (uint16_t)(at[0] | at[1] << 8);
}

uint32_t get32(const uint8_t* at) {
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

// The characters up to the first zero, then zeros to the end of the field. A
// name read while a host renames the program may hold words of the old name
// after the new one's terminator; they are not written.
void putName(uint8_t* at, const ProgramName& name) {
    const ProgramName::Text text = name.text();
    std::memset(at, 0, kNameFieldSize);
    for (size_t i = 0; i < kNameFieldSize && text.chars[i] != 0; ++i)
        at[i] = (uint8_t)text.chars[i];
}

// A field the encoder can have written: a zero within it, and nothing but
// zeros after the first.
bool nameFieldValid(const uint8_t* field) {
    const uint8_t* end = field + kNameFieldSize;
    const uint8_t* terminator = std::find(field, end, (uint8_t)0);
    return terminator != end && std::all_of(terminator, end, [](uint8_t b) { return b == 0; });
}

// Where each field of a state lies, found from its header and checked against
// its size.
struct StateLayout {
    uint64_t programCount;
    uint64_t paramCount;
    size_t currentAt;
};

// Whether the size, checksum, counts, names and current program are all
// possible; layout is filled in when they are.
bool checkState(const uint8_t* data, size_t stateSize, StateLayout& layout) {
    const size_t checksumAt = stateSize - kChecksumSize;
    if (checksumOf(data, checksumAt) != get32(data + checksumAt)) return false;

    layout.programCount = get32(data + kProgramCountAt);
    layout.paramCount = get32(data + kParamCountAt);
    // A division, not a product, so that no count can wrap the sum.
    const size_t record = recordSize(layout.paramCount);
    if (layout.programCount > (stateSize - kSmallestState) / record) return false;
    layout.currentAt = kProgramsAt + (size_t)layout.programCount * record;

    for (uint64_t p = 0; p < layout.programCount; ++p)
        if (!nameFieldValid(data + kProgramsAt + (size_t)p * record)) return false;
    return get32(data + layout.currentAt) < layout.programCount;
}

// The records are written and the current program selected as one step of
// the engine's (Engine::replaceBank): a parameter change from the audio
// thread meanwhile cannot land in a record after it was written.
// A value of a state as StateValues::finite restores it.
float finiteValue(float value) {
    if (std::isnan(value)) return 0.0f;
    if (std::isinf(value)) return value > 0.0f ? 1.0f : 0.0f;
    return value;
}

void applyState(Engine& engine, const uint8_t* data, const StateLayout& layout,
                StateValues values) {
    const size_t record = recordSize(layout.paramCount);
    engine.replaceBank([&] {
        for (int p = 0; p < kProgramCount; ++p) {
            ProgramRecord& program = engine.program(p);
            if ((uint64_t)p >= layout.programCount) {
                program.name.set(factoryBank[p].name);
                for (int i = 0; i < kParamCount; ++i) program.setValue(i, factoryBank[p].values[i]);
                continue;
            }
            const uint8_t* at = data + kProgramsAt + (size_t)p * record;
            char name[kProgramNameSize];
            std::memcpy(name, at, sizeof name);  // terminated: checkState saw to it
            program.name.set(name);
            for (int i = 0; i < kParamCount; ++i) {
                const float value =
                    (uint64_t)i < layout.paramCount
                        ? std::bit_cast<float>(get32(at + kNameFieldSize + 4 * (size_t)i))
                        : factoryBank[p].values[i];
                program.setValue(i, values == StateValues::finite ? finiteValue(value) : value);
            }
        }
        const uint32_t current = get32(data + layout.currentAt);
        return current < (uint32_t)kProgramCount ? (int)current : 0;
    });
}

}  // namespace

size_t encodeEngineState(const Engine& engine, std::span<uint8_t> buffer) {
    if (buffer.size() < kEngineStateSize) return 0;
    uint8_t* out = buffer.data();
    std::memcpy(out, kMagic, sizeof kMagic);
    put16(out + kMajorAt, kEngineStateMajorVersion);
    put16(out + kMinorAt, kEngineStateMinorVersion);
    put32(out + kByteSizeAt, (uint32_t)kEngineStateSize);
    put32(out + kProgramCountAt, (uint32_t)kProgramCount);
    put32(out + kParamCountAt, (uint32_t)kParamCount);
    uint8_t* at = out + kProgramsAt;
    for (int p = 0; p < kProgramCount; ++p) {
        const ProgramRecord& program = engine.program(p);
        putName(at, program.name);
        at += kNameFieldSize;
        for (int i = 0; i < kParamCount; ++i, at += 4)
            put32(at, std::bit_cast<uint32_t>(program.value(i)));
    }
    put32(at, (uint32_t)engine.currentProgram());
    at += kCurrentSize;
    put32(at, checksumOf(out, (size_t)(at - out)));
    return kEngineStateSize;
}

EngineStateResult decodeEngineState(Engine& engine, const uint8_t* data, size_t length,
                                    StateValues values) {
    if (!data || length < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return EngineStateResult::notOurs;
    if (length < kMajorAt + 2) return EngineStateResult::damaged;
    if (get16(data + kMajorAt) != kEngineStateMajorVersion)
        return EngineStateResult::unsupportedVersion;
    // Any minor version: a later one's fields lie between the current
    // program and the checksum and are skipped.
    if (length < kByteSizeAt + 4) return EngineStateResult::damaged;
    const uint32_t stateSize = get32(data + kByteSizeAt);
    if (stateSize < kSmallestState || stateSize > length) return EngineStateResult::damaged;
    StateLayout layout;
    if (!checkState(data, stateSize, layout)) return EngineStateResult::damaged;
    applyState(engine, data, layout, values);
    return EngineStateResult::applied;
}
