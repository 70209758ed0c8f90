// The two preset-file images of the VST preset-file layout: a single
// program (fxp, 104 bytes) and the whole bank (fxb, 10556 bytes). All
// numbers are big-endian, floats as their IEEE 754 bit pattern. Other hosts
// read and write the same layouts, so they stay exactly as they are.
//
// Decoding is bounded by the data given: a short image is applied as far
// as its fields are wholly present, in file order, and the rest is left
// alone. Runs on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/parameter_table.h"

class Engine;

// The plug-in ID the files carry ("VRNK"), the one VST 2.4 hosts know the
// plug-in by.
constexpr int32_t kVornakUniqueId = ('V' << 24) | ('R' << 16) | ('N' << 8) | 'K';

constexpr size_t kProgramFileSize = 104;
constexpr size_t kBankFileSize = 10556;

// Encodes the current program's name and the current parameter values
// (params). Answers the image's length, or 0 (writing nothing) when the
// buffer is too small.
size_t encodeProgram(const Engine& engine, std::span<uint8_t> buffer);
// Encodes the name and values of every program record.
size_t encodeBank(const Engine& engine, std::span<uint8_t> buffer);

// Apply an image. Both answer false, changing nothing, when the image does
// not begin with "CcnK" or does not carry the plug-in ID "VRNK" at byte 16;
// otherwise true, whatever was applied.
//
// decodeProgram sets the current program's name, then its values through
// Engine::setParameter (the engine's listener hears of each).
bool decodeProgram(Engine& engine, const uint8_t* data, size_t length);
// decodeBank writes names and values straight into the program records (at
// most 100 programs, 12 values each), then selects program 0.
//
// Neither tells a host: after true, the caller asks its host to update what
// it shows of the programs and parameters.
bool decodeBank(Engine& engine, const uint8_t* data, size_t length);
