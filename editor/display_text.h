// The texts of the editor's two value displays.
#pragma once

// "%d Hz" of trunc(fastExp((1 − v) × −6) × 20000): 50 Hz at 0, 1013 Hz at
// 0.5, 20000 Hz at 1. text has room for 256 bytes.
void formatCutoff(float value, char* text);

// "%.2f" of the value. text has room for 256 bytes.
void formatReso(float value, char* text);
