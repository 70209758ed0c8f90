/*
 * Turns control values into display text; snprintf's kTextSize limit cuts text that is too long,
 * so it still ends in a zero.
 */
#include "editor/display_text.h"

#include <cstdio>

#include "dsp/fast_math.h"
#include "gui/param_display.h"

void formatCutoff(float value, char* text) {
    const float exponent = (1.0f - value) * -6.0f;
    const int hertz = truncToInt(fastExp((double)exponent) * 20000.0f);
    std::snprintf(text, CParamDisplay::kTextSize, "%d Hz", hertz);
}

void formatReso(float value, char* text) {
    std::snprintf(text, CParamDisplay::kTextSize, "%.2f", (double)value);
}
