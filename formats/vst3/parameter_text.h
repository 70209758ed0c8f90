// The twelve parameters as a VST3 host shows them: titles, units, step
// counts and the value texts both ways, as a musician reads them. The
// normalized value a host sees is the engine's stored float itself, so
// every format hands the engine the same bits; the two type lists map
// entry k to the value their menus store (menuValueOf) and back to the
// entry the engine plays.
#pragma once

#include <cstddef>

struct ParameterFacts {
    const char* title;
    const char* units;
    int stepCount;  // 0: continuous
    bool isList;    // a list of names (the two types)
    bool isHidden;  // no function: hidden from generic editors, not automatable
};

// Index 0..kParamCount-1.
const ParameterFacts& parameterFacts(int index);

// The value as text (at most size-1 characters and a zero).
void parameterValueText(int index, float value, char* text, size_t size);
// The value a text names; false (value untouched) when it names none.
bool parameterValueFromText(int index, const char* text, float& value);

// The plain value (list entry, on/off 0 or 1, else the value) and back.
double parameterPlain(int index, float value);
float parameterFromPlain(int index, double plain);
