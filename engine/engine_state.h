// The engine's saved state: the whole program bank (every program's name and
// values) and the current program, as the plug-in formats that save a
// session's state as an opaque block of bytes store it. Its own layout,
// independent of the VST preset files.
//
// Layout (every number little-endian, written byte by byte; floats as their
// IEEE 754 bit pattern):
//
//   offset          size  field
//   0               4     magic "VRNS"
//   4               2     major version (1)
//   6               2     minor version (0)
//   8               4     byte size S of the whole state, checksum included
//   12              4     program count P
//   16              4     parameter count N
//   20              P*R   P programs of R = 28 + 4*N bytes each: the name
//                         (at most 27 characters, then zeros to byte 28) and
//                         N values
//   20 + P*R        4     current program, 0..P-1
//   24 + P*R        ...   fields a later minor version adds (none today)
//   S - 4           4     CRC-32 (the one of zlib and PNG) of bytes 0..S-5
//
// Today's state has P = 100 and N = 12: kEngineStateSize bytes.
//
// Versions: the magic and the major version stay where they are in every
// version. A later minor version only adds fields after the current program
// and keeps everything before them; this version reads such a state and
// skips what it added. A different major version may lay out the rest in any
// way and is refused.
//
// Counts: P and N are in the state so that a build with a larger bank or more
// parameters writes a state this one still opens, and the other way round.
// Programs and parameters beyond this engine's are ignored; those the state
// lacks take their factory values, so that restoring a state gives the same
// bank whatever the engine held before. A current program beyond this
// engine's bank selects program 0, the one a new engine starts on.
//
// Decoding reads only the S bytes the state declares (anything after them is
// the caller's) and checks all of them before it changes anything: a state
// that is refused leaves the engine exactly as it was.
//
// Threads: both run on a non-audio thread (the user-interface thread or the
// host's state thread), the same one that renames and selects programs. The
// audio thread meanwhile goes on reading single floats, each whole: while a
// state is applied it plays the values it had until the final program
// selection stores the new ones. Decoding replaces the bank as one step
// (Engine::replaceBank): a parameter change or a MIDI program change from
// another thread during it stores nothing, as if made just before the
// restore, so the restored bank and current program are exactly the
// state's. Encoding while a host renames a program may save a mix of the
// two names' words, as any other reader of a name sees (ProgramName); a
// parameter changed during encoding is saved with its old or its new value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/parameter_table.h"
#include "engine/program_record.h"

class Engine;

constexpr uint16_t kEngineStateMajorVersion = 1;
constexpr uint16_t kEngineStateMinorVersion = 0;
constexpr size_t kEngineStateSize =
    20 + (size_t)kProgramCount * (kProgramNameSize + 4 * (size_t)kParamCount) + 4 + 4;

// Writes the state into the first kEngineStateSize bytes of buffer and
// answers kEngineStateSize, or answers 0 and writes nothing when the buffer
// is smaller.
size_t encodeEngineState(const Engine& engine, std::span<uint8_t> buffer);

enum class EngineStateResult {
    applied,             // the bank and the current program are restored
    notOurs,             // no "VRNS" at the start: another program's data
    unsupportedVersion,  // a major version this one cannot read
    damaged,             // truncated, checksum wrong, or a field impossible
};

// Applies a state: the names and values go into the program records, then
// the current program is selected, so that params follow and the listener
// hears of every parameter; all of it as one step that changes from other
// threads do not enter (see Threads above). Any answer but applied has changed nothing.
// With StateValues::asSaved the values are restored exactly as saved, NaN
// and values outside 0..1 included; the signal path limits them
// (Engine::signalParam). The plug-in formats whose hosts are shown every
// value (VST3, CLAP, LV2) restore with StateValues::finite: a value that
// is not finite is stored as the limit the signal path plays it as (NaN
// and -infinity as 0, +infinity as 1), so no host is ever shown it and no
// state saved afterwards holds it again; finite values stay as saved.
enum class StateValues { asSaved, finite };
EngineStateResult decodeEngineState(Engine& engine, const uint8_t* data, size_t length,
                                    StateValues values = StateValues::asSaved);
