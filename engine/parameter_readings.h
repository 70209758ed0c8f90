// How a musician reads the values of the twelve parameters, written once for
// every face that shows them (the editor's displays, the VST3 and CLAP
// texts, the render tool's demo page): the type names, the cutoff in Hz as
// the editor's display computes it, the resonance as that display prints
// it, Drive and Mix in percent, the two switches on and off, the four
// unused parameters as plain numbers; and a text back to a value.
//
// A reading value is in the reading's own terms, which each face reaches
// from its own values:
//   FiltType, DistType  the entry number (0..46, 0..8)
//   DistRout, Bypass    on above 0.5, as the processing driver reads them
//   the others          the engine's 0..1 value
#pragma once

#include <cstddef>

// What kind of reading a parameter has (an index outside the parameters
// reads as a plain number).
enum class ReadingKind { filterType, distortionType, onOff, cutoff, resonance, percent, number };
ReadingKind readingKindOf(int index);

// The room every text here needs, the editor's display size too.
constexpr size_t kReadingTextSize = 256;

// trunc(fastExp((1 − v) × −6) × 20000): 50 at 0, 1013 at 0.5, 20000 at 1.
int cutoffHertz(float value);
// The editor's two value displays: "%d Hz" of cutoffHertz and "%.2f" of the
// value. text has room for kReadingTextSize bytes.
void formatCutoff(float value, char* text);
void formatReso(float value, char* text);

// The unit a parameter's number is in: "Hz" (Cutoff), "%" (Drive, Mix),
// else "". Index outside the parameters: "".
const char* readingUnit(int index);

// Entry's name in a type list (FiltType, DistType); null for another
// parameter or an entry outside the list.
const char* typeEntryName(int index, int entry);

// The reading of value: a type's name (the entry limited to the list, NaN
// as 0), "on"/"off", the cutoff's whole Hz, "%.2f" resonance, "%.1f"
// percent, "%.3f" for the rest; readingText adds " Hz" or " %" where
// the parameter has that unit, readingNumber (for a host that shows the
// unit beside the value) does not. At most size − 1 characters and a zero;
// empty for an index outside the parameters.
void readingText(int index, double value, char* text, size_t size);
void readingNumber(int index, double value, char* text, size_t size);

// The reading value a text names, in any case, with blanks around it:
// a type's name (the first entry of a name two entries share); on, off, 1
// or 0; a number, for the cutoff in Hz (bare, "Hz" or "kHz"), for Drive and
// Mix in percent (bare or "%"), else the value itself. The cutoff becomes
// the smallest value whose display reaches that many Hz, the others are
// limited to 0..1. False (value untouched) for a text that names no value,
// a null text or an index outside the parameters.
bool readingFromText(int index, const char* text, double& value);
