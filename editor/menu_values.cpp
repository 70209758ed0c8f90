/*
 * Reads and steps menu values: 0.035 plus an upper-arrow step is 0.045, and 4.495 truncates to
 * entry 4.
 */
#include "editor/menu_values.h"

#include "dsp/fast_math.h"

int menuEntryOf(float value) {
    return truncToInt(value * 100.0f - 0.005f);
}

float typeStepValue(float current, float arrow, int entryCount) {
    float p = clampRange(current, 0.01f, 1.0f);
    p = p - arrow / 100.0f;
    return clampRange(p, 0.01f, (float)entryCount / 100.0f);
}
