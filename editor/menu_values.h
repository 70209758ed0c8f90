// How the editor reads and steps the menu-like parameters (FiltType,
// DistType), whose entry k is stored as (k + 0.5) / 100.
#pragma once

// The menu entry a stored value selects: trunc(v × 100 − 0.005) in single
// precision. (i + 0.5) / 100 gives entry i; i / 100 gives entry i − 1 for
// i ≥ 1, the values the type arrows produce. Not limited: the menu refuses
// an entry outside its list.
int menuEntryOf(float value);

// One step of a type arrow pair: the parameter's current value limited to
// 0.01 … 1, moved by −arrow / 100 (arrow −1 for the upper arrow, which goes
// to the next type, +1 for the lower one, 0 on release), then limited to
// 0.01 … entryCount / 100, the first and the last entry.
float typeStepValue(float current, float arrow, int entryCount);
