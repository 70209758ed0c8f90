// Fuzz target: any bytes as a saved engine state, decoded into an engine
// twice: as given, and with the checksum made right where the bytes' own
// size field puts it, so that the checks behind the checksum see arbitrary
// fields too. Besides the sanitizers' checks: a refused state changes
// nothing; an applied one leaves terminated names and encodes to a state
// that decodes back to itself, and to the very bytes given when they have
// today's header.
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "common/png_encoder.h"
#include "engine/engine.h"
#include "engine/engine_state.h"

namespace {

constexpr size_t kHeaderSize = 20;  // magic, versions, size and both counts

uint32_t get32(const uint8_t* at) {
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

std::vector<uint8_t> encode(const Engine& engine) {
    std::vector<uint8_t> bytes(kEngineStateSize);
    if (encodeEngineState(engine, bytes) != kEngineStateSize) __builtin_trap();
    return bytes;
}

std::vector<uint32_t> paramBits(const Engine& engine) {
    std::vector<uint32_t> bits;
    for (int i = 0; i < kParamCount; ++i) bits.push_back(std::bit_cast<uint32_t>(engine.param(i)));
    return bits;
}

void check(Engine& engine, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> before = encode(engine);
    const std::vector<uint32_t> paramsBefore = paramBits(engine);
    if (decodeEngineState(engine, data, size) != EngineStateResult::applied) {
        if (encode(engine) != before || paramBits(engine) != paramsBefore) __builtin_trap();
        return;
    }
    for (int p = 0; p < kProgramCount; ++p)
        if (!std::memchr(engine.program(p).name.text().chars, 0, kProgramNameSize))
            __builtin_trap();

    const std::vector<uint8_t> first = encode(engine);
    if (std::memcmp(first.data(), data, kHeaderSize) == 0 &&
        (size < first.size() || std::memcmp(first.data(), data, first.size()) != 0))
        __builtin_trap();
    if (decodeEngineState(engine, first.data(), first.size()) != EngineStateResult::applied)
        __builtin_trap();
    if (encode(engine) != first) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    check(*engine, data, size);

    if (size < 12) return 0;
    const size_t declared = get32(data + 8);
    if (declared < 4 || declared > size) return 0;
    std::vector<uint8_t> sealed(data, data + size);
    const uint32_t crc = crc32Of(sealed.data(), declared - 4);
    for (size_t k = 0; k < 4; ++k) sealed[declared - 4 + k] = (uint8_t)(crc >> (8 * k));
    check(*engine, sealed.data(), sealed.size());
    return 0;
}
