// The twelve parameters as a CLAP host sees them: ids 0..11 are the engine's
// parameter indices. The engine keeps its 0..1 floats; this file turns them
// into the values a CLAP host automates and back:
//
//   FiltType, DistType  stepped enumerations: the menu entry 0..46 / 0..8,
//                       stored in the engine as the menu stores it
//                       (menuValueOf); an engine value shows as the entry the
//                       editor's menu shows (menuEntryOf, limited to the list)
//   DistRout, Bypass    stepped 0 (off) / 1 (on), stored as 0.0f / 1.0f; an
//                       engine value above 0.5 is on, as the driver reads it
//   Cutoff, Reso,       0..1, the engine's float itself (a float survives
//   Drive, Mix, 8..11   the trip through a double unchanged); an engine
//                       value outside 0..1 shows as the limit the signal
//                       path reads it as, a NaN as 0
//
// A host is so only ever given values inside the declared range, whatever
// the engine stores (a state's, a MIDI controller's).
//
// The four unused parameters are hidden and not automatable.
#pragma once

#include <cstdint>

#include "formats/clap/interface/clap_extensions.h"

namespace clapface {

// Fills info for parameter index 0..11; false for any other index.
bool parameterInfo(uint32_t index, clap::ParamInfo& info);
// Whether id names one of the twelve parameters.
bool isParameterId(clap::Id id);

// The host's value (limited to the parameter's range; NaN counts as the
// range's minimum) as the engine stores it.
float engineValueOf(clap::Id id, double value);
// The engine's stored value as the host's value, inside the parameter's
// range.
double clapValueOf(clap::Id id, float engineValue);

// The value as a musician reads it, the engine's reading with its unit
// (parameter_readings.h): the type's name, the cutoff in Hz as the editor
// shows it, the resonance as the editor shows it, Drive and Mix in
// percent, "on"/"off". False for an unknown id or a buffer of no room.
bool valueToText(clap::Id id, double value, char* text, uint32_t capacity);
// The other way: what valueToText writes (and close variants: a bare
// number, any case, surrounding blanks) back to a value in the parameter's
// range. False when the text means no value of the parameter.
bool textToValue(clap::Id id, const char* text, double& value);

}  // namespace clapface
