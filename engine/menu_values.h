// The menu-like parameters (FiltType, DistType): entry k is stored as
// (k + 0.5) / 100. Every place that turns an entry into a value or a value
// into an entry uses these functions. The readers differ in their
// single-precision arithmetic, and each is kept as it is because stored
// values near an entry's edge must keep selecting the entry they always did.
#pragma once

// The value a menu stores for entry: (entry + 0.5) / 100.
float menuValueOf(int entry);

// The entry the processing driver plays for a FiltType value: value × 99.999
// truncated, limited to 0..count − 1.
int menuIndex(float value, int count);

// value × 100 × 0.9999 (multiplied in that order), truncated: the distortion
// type the driver hands the stage (taken as a signed 8-bit value there, not
// limited), and the filter type of the response display (limited there).
int scaledMenuIndex(float value);

// The menu entry the editor shows for a stored value: trunc(v × 100 − 0.005)
// in single precision. (i + 0.5) / 100 gives entry i; i / 100 gives entry
// i − 1 for i ≥ 1, the values the type arrows produce. Not limited: the menu
// refuses an entry outside its list.
int menuEntryOf(float value);

// One step of a type arrow pair: the parameter's current value limited to
// 0.01 … 1, moved by −arrow / 100 (arrow −1 for the upper arrow, which goes
// to the next type, +1 for the lower one, 0 on release), then limited to
// 0.01 … entryCount / 100, the first and the last entry.
float typeStepValue(float current, float arrow, int entryCount);

// The type a stored value plays, as a host that shows the two lists should
// name it: the value read as the signal path reads it (limited to 0..1, a
// NaN as 0), then the filter type the driver selects (menuIndex over the
// 47 types), or the distortion type the driver hands the stage
// (scaledMenuIndex), where a type outside 1..8, which the stage passes
// unchanged, is 0 ("off"), which sounds the same. menuValueOf(k) plays
// entry k in both lists.
int filterTypePlayed(float value);
int distortionTypePlayed(float value);
