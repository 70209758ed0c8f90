#include "engine/preset_codec.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"

namespace {

// Chunk header offsets, the same in both images and in each bank program.
constexpr size_t kMagicAt = 0;
constexpr size_t kByteSizeAt = 4;
constexpr size_t kFormatAt = 8;
constexpr size_t kFormatVersionAt = 12;
constexpr size_t kPluginIdAt = 16;
constexpr size_t kPluginVersionAt = 20;
constexpr size_t kCountAt = 24;  // parameter values, or programs in a bank
constexpr size_t kNameAt = 28;
constexpr size_t kValuesAt = 56;
constexpr size_t kHeaderSize = 20;  // what the acceptance check reads

constexpr size_t kNameFieldSize = 28;
constexpr size_t kWrittenNameMax = 26;   // bytes 54 and 55 of the field stay zero
constexpr size_t kBankProgramsAt = 156;  // after the bank header and 128 reserved bytes

constexpr int32_t kFormatVersion = 1;
constexpr int32_t kPluginVersion = 1;
// "the bytes that follow this field" in a single-program file; a bank and
// its program chunks leave the field 0.
constexpr int32_t kProgramByteSize = (int32_t)kProgramFileSize - 8;

static_assert(kValuesAt + 4 * kParamCount == kProgramFileSize);
static_assert(kBankProgramsAt + kProgramCount * kProgramFileSize == kBankFileSize);

void putInt(uint8_t* at, uint32_t value) {
    at[0] = (uint8_t)(value >> 24);
    at[1] = (uint8_t)(value >> 16);
    at[2] = (uint8_t)(value >> 8);
    at[3] = (uint8_t)value;
}

void putFloat(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putInt(at, bits);
}

void putText(uint8_t* at, const char (&code)[5]) {
    std::memcpy(at, code, 4);
}

uint32_t getUint(const uint8_t* at) {
    return ((uint32_t)at[0] << 24) | ((uint32_t)at[1] << 16) | ((uint32_t)at[2] << 8) |
           (uint32_t)at[3];
}

// Counts are signed: a negative one holds nothing.
int32_t getInt(const uint8_t* at) {
    return (int32_t)getUint(at);
}

float getFloat(const uint8_t* at) {
    uint32_t bits = getUint(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The name's characters up to its terminator, at most 26, then zeros to
// the end of the field.
void putName(uint8_t* at, const char* name) {
    std::memset(at, 0, kNameFieldSize);
    size_t length = 0;
    while (length < kWrittenNameMax && name[length] != 0) ++length;
    std::memcpy(at, name, length);
}

// One program chunk: the header, the name and 12 values.
void putProgramChunk(uint8_t* at, int32_t byteSize, const char* name, const float* values) {
    putText(at + kMagicAt, "CcnK");
    putInt(at + kByteSizeAt, (uint32_t)byteSize);
    putText(at + kFormatAt, "FxCk");
    putInt(at + kFormatVersionAt, kFormatVersion);
    putInt(at + kPluginIdAt, (uint32_t)kVornakUniqueId);
    putInt(at + kPluginVersionAt, kPluginVersion);
    putInt(at + kCountAt, kParamCount);
    putName(at + kNameAt, name);
    for (int i = 0; i < kParamCount; ++i) putFloat(at + kValuesAt + 4 * (size_t)i, values[i]);
}

// A name field as a stored name: at most 27 characters, always terminated.
void nameFromField(char (&target)[kProgramNameSize], const uint8_t* field) {
    std::memset(target, 0, sizeof target);
    for (size_t i = 0; i < kProgramNameSize - 1 && field[i] != 0; ++i) target[i] = (char)field[i];
}

bool headerMatches(const uint8_t* data, size_t length) {
    return data && length >= kHeaderSize && std::memcmp(data + kMagicAt, "CcnK", 4) == 0 &&
           getUint(data + kPluginIdAt) == (uint32_t)kVornakUniqueId;
}

// Whether the bytes at..at + size − 1 lie inside the image.
bool fits(size_t at, size_t size, size_t length) {
    return at <= length && size <= length - at;
}

}  // namespace

size_t encodeProgram(const Engine& engine, std::span<uint8_t> buffer) {
    if (buffer.size() < kProgramFileSize) return 0;
    float values[kParamCount];
    for (int i = 0; i < kParamCount; ++i) values[i] = engine.parameter(i);
    putProgramChunk(buffer.data(), kProgramByteSize,
                    engine.program(engine.currentProgram()).name.text().chars, values);
    return kProgramFileSize;
}

size_t encodeBank(const Engine& engine, std::span<uint8_t> buffer) {
    if (buffer.size() < kBankFileSize) return 0;
    uint8_t* image = buffer.data();
    std::memset(image, 0, kBankProgramsAt);
    putText(image + kMagicAt, "CcnK");
    putInt(image + kByteSizeAt, 0);
    putText(image + kFormatAt, "FxBk");
    putInt(image + kFormatVersionAt, kFormatVersion);
    putInt(image + kPluginIdAt, (uint32_t)kVornakUniqueId);
    putInt(image + kPluginVersionAt, kPluginVersion);
    putInt(image + kCountAt, kProgramCount);
    for (int p = 0; p < kProgramCount; ++p) {
        const ProgramRecord& program = engine.program(p);
        float values[kParamCount];
        for (int i = 0; i < kParamCount; ++i) values[i] = program.value(i);
        putProgramChunk(image + kBankProgramsAt + kProgramFileSize * (size_t)p, 0,
                        program.name.text().chars, values);
    }
    return kBankFileSize;
}

bool decodeProgram(Engine& engine, const uint8_t* data, size_t length) {
    if (!headerMatches(data, length)) return false;
    // Each field is applied only when it is wholly inside the image.
    if (fits(kCountAt, 4, length) && fits(kNameAt, kNameFieldSize, length)) {
        int32_t count = getInt(data + kCountAt);
        char name[kProgramNameSize];
        nameFromField(name, data + kNameAt);
        engine.program(engine.currentProgram()).name.set(name);
        // Values past the twelfth change nothing, so they are not read.
        int stored = (int)std::clamp<int32_t>(count, 0, kParamCount);
        for (int i = 0; i < stored; ++i) {
            size_t at = kValuesAt + 4 * (size_t)i;
            if (!fits(at, 4, length)) break;
            engine.setParameter(i, getFloat(data + at));
        }
    }
    return true;
}

bool decodeBank(Engine& engine, const uint8_t* data, size_t length) {
    if (!headerMatches(data, length)) return false;
    int32_t programCount = fits(kCountAt, 4, length) ? getInt(data + kCountAt) : 0;
    int programs = (int)std::clamp<int32_t>(programCount, 0, kProgramCount);
    // The records and the selection of program 0 are one step (replaceBank):
    // a parameter the audio thread automates meanwhile cannot land in a
    // record after it was written.
    engine.replaceBank([&] {
        // A chunk's length depends on its own count, so the walk is sequential;
        // positions are 64-bit, so no count can wrap them.
        uint64_t p = kBankProgramsAt;
        for (int i = 0; i < programs; ++i) {
            if (!fits(p, kValuesAt, length)) break;  // count and name wholly present
            const uint8_t* chunk = data + p;
            int32_t count = getInt(chunk + kCountAt);
            ProgramRecord& program = engine.program(i);
            char name[kProgramNameSize];
            nameFromField(name, chunk + kNameAt);
            program.name.set(name);
            int stored = (int)std::clamp<int32_t>(count, 0, kParamCount);
            for (int k = 0; k < stored; ++k) {
                size_t at = kValuesAt + 4 * (size_t)k;
                if (!fits(p + at, 4, length)) break;
                program.setValue(k, getFloat(chunk + at));
            }
            // A negative count would put the next chunk inside this one: the
            // chunks after it cannot be found.
            if (count < 0) break;
            p += kValuesAt + 4 * (uint64_t)count;
        }
        return 0;
    });
    return true;
}
