// Writes the fuzz targets' seed corpus: real preset images and engine states
// made by the encoders, and event scripts that exercise every path of MIDI
// control.
//
//   make_seed_corpus <folder>    writes <folder>/preset/*, <folder>/engine_state/*
//                                and <folder>/midi/*
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/png_encoder.h"
#include "engine/engine_state.h"
#include "engine/preset_codec.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/midi_event_script.h"

namespace fs = std::filesystem;
using namespace midi_script;

namespace {

void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

std::vector<uint8_t> program(MxAudio& effect) {
    std::vector<uint8_t> image(kProgramFileSize);
    encodeProgram(effect.engine(), image);
    return image;
}

std::vector<uint8_t> bank(MxAudio& effect) {
    std::vector<uint8_t> image(kBankFileSize);
    encodeBank(effect.engine(), image);
    return image;
}

std::vector<uint8_t> engineState(MxAudio& effect) {
    std::vector<uint8_t> state(kEngineStateSize);
    encodeEngineState(effect.engine(), state);
    return state;
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t k = 0; k < 4; ++k) bytes[at + k] = (uint8_t)(value >> (8 * k));
}

// The state's size field and checksum made to fit its bytes.
std::vector<uint8_t> sealed(std::vector<uint8_t> state) {
    put32(state, 8, (uint32_t)state.size());
    put32(state, state.size() - 4, crc32Of(state.data(), state.size() - 4));
    return state;
}

// The state with its first programs only, each cut to its first parameters.
std::vector<uint8_t> smallerState(const std::vector<uint8_t>& full, uint32_t programs,
                                  uint32_t params) {
    const size_t fullRecord = kProgramNameSize + 4 * (size_t)kParamCount;
    std::vector<uint8_t> state(full.begin(), full.begin() + 20);
    put32(state, 12, programs);
    put32(state, 16, params);
    for (size_t p = 0; p < programs; ++p) {
        auto record = full.begin() + 20 + (std::ptrdiff_t)(p * fullRecord);
        state.insert(state.end(), record, record + kProgramNameSize + 4 * (std::ptrdiff_t)params);
    }
    state.insert(state.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // program 0 current, the checksum
    return sealed(state);
}

ScriptEvent midi(int32_t deltaFrames, uint8_t status, uint8_t data1, uint8_t data2) {
    return {kMidi, kVstMidiType, 32, deltaFrames, {status, data1, data2}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fs::path root = argv[1];
    fs::create_directories(root / "preset");
    fs::create_directories(root / "engine_state");
    fs::create_directories(root / "midi");

    auto effect = makeFuzzEffect();
    write(root / "preset" / "program-0.fxp", program(*effect));
    effect->setProgram(42);
    write(root / "preset" / "program-42.fxp", program(*effect));
    write(root / "preset" / "factory-bank.fxb", bank(*effect));
    // Values outside 0..1 and a name of the longest kind.
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
    effect->setProgramName(longName);
    effect->setParameter(kParamCutoff, -2.5f);
    effect->setParameter(11, 1e30f);
    write(root / "preset" / "edited-program.fxp", program(*effect));
    write(root / "preset" / "edited-bank.fxb", bank(*effect));

    auto fresh = makeFuzzEffect();
    write(root / "engine_state" / "factory", engineState(*fresh));
    // The edited effect: program 42 current, renamed, values outside 0..1.
    const std::vector<uint8_t> edited = engineState(*effect);
    write(root / "engine_state" / "edited", edited);
    // A later minor version's fields before the checksum.
    std::vector<uint8_t> later = edited;
    later[6] = 1;
    later.insert(later.end() - 4, {1, 2, 3, 4, 5, 6, 7});
    write(root / "engine_state" / "later-minor-version", sealed(later));
    write(root / "engine_state" / "three-programs-five-parameters", smallerState(edited, 3, 5));
    // What the caller hands over after the state is not read.
    std::vector<uint8_t> followed = edited;
    followed.insert(followed.end(), {'V', 'R', 'N', 'S', 1, 0});
    write(root / "engine_state" / "followed-by-other-bytes", followed);

    const uint8_t table[] = {7, 11, 12, 13, 70, 71, 72, 73, 74, 75, 91};
    std::vector<ScriptEvent> controllers;
    for (int i = 0; i < 11; ++i)
        controllers.push_back(midi(i * 20, (uint8_t)(0xB0 | i), table[i], (uint8_t)(i * 11)));
    std::vector<uint8_t> script;
    putRound(script, 0, 0, controllers, 512);
    write(root / "midi" / "controllers", script);

    script.clear();
    putRound(script, 0, 0, {midi(0, 0xC0, 5, 0), midi(3, 0xC5, 120, 0)}, 256);
    putRound(script, 1, 0, {midi(0, 0xC0, 0x85, 0), midi(0, 0xB0, 74, 0x80)}, 48);
    write(root / "midi" / "program-changes", script);

    // 16-sample blocks: a message waits across a block without a tick.
    script.clear();
    putRound(script, 0, 0, {}, 16);
    putRound(script, 0, 0, {midi(10, 0xB0, 74, 64)}, 16);
    putRound(script, 0, 0, {}, 16);
    write(root / "midi" / "short-blocks", script);

    // Bypass on by controller 91, then more messages than the queue holds.
    script.clear();
    putRound(script, 0, 0, {midi(0, 0xB0, 91, 127)}, 64);
    std::vector<ScriptEvent> many;
    for (int i = 0; i < 255; ++i) many.push_back(midi(i, 0xB0, 70, (uint8_t)(i & 127)));
    putRound(script, 0, 0, many, 64);
    putRound(script, 0, 0, many, 64);
    putRound(script, 4, 0, {}, 128);
    write(root / "midi" / "bypass-overflow", script);

    // What hosts may put between channel messages.
    script.clear();
    putRound(script, 2, 0x81,
             {midi(0, 0xB0, 70, 1),
              {kNull, 0, 0, 0, {}},
              {kSysex, 0, 40, 0, {}},
              {kAnyType, 99, 32, 5, {0xB0, 71, 2}},
              midi(1 << 30, 0x90, 60, 100),
              midi(-5, 0xB0, 71, 3)},
             300);
    putRound(script, 3, 2, {midi(0, 0xE0, 0, 64), midi(0, 0xB0, 75, 40), midi(0, 0, 7, 7)}, 1023);
    write(root / "midi" / "mixed-list", script);
    return 0;
}
