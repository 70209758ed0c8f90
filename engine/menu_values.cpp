/*
 * Converts menu entries to stored values and back; the two Played functions limit the value first,
 * then apply the driver's own conversion.
 */
#include "engine/menu_values.h"

#include "dsp/distortion.h"
#include "dsp/fast_math.h"
#include "dsp/filter_types.h"

float menuValueOf(int entry) {
    return ((float)entry + 0.5f) / 100.0f;
}

int menuIndex(float value, int count) {
    int index = truncToInt(value * 99.999f);
    if (index < 0) return 0;
    if (index > count - 1) return count - 1;
    return index;
}

int scaledMenuIndex(float value) {
    return truncToInt(value * 100.0f * 0.9999f);
}

int menuEntryOf(float value) {
    return truncToInt(value * 100.0f - 0.005f);
}

float typeStepValue(float current, float arrow, int entryCount) {
    // A menu-stored entry 0 (0.005) is raised to 0.01 first, so the upper arrow gives 0.02, shown
    // as entry 1.
    float p = clampRange(current, 0.01f, 1.0f);
    p = p - arrow / 100.0f;
    return clampRange(p, 0.01f, (float)entryCount / 100.0f);
}

namespace {

// As the signal path reads a stored value (Engine::signalParam).
float limitedSignal(float value) {
    // A NaN fails the first comparison and becomes 0.
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

}  // namespace

int filterTypePlayed(float value) {
    return menuIndex(limitedSignal(value), kFilterTypeCount);
}

int distortionTypePlayed(float value) {
    // A value of 1 truncates to 99, hence 0, not the last type.
    const int type = scaledMenuIndex(limitedSignal(value));
    return type >= 1 && type < kDistortionTypeCount ? type : 0;
}
