// The twelve parameters as a VST3 host shows them: titles, step counts and
// the value texts both ways, as a musician reads them (the engine's
// readings, the unit shown beside the number, as parameter units). Every
// value here is a host value (host_values.h): for the two type lists entry
// k / stepCount, whose plain value is the entry number and whose text the
// type's name; for the others the engine's stored float.
#pragma once

#include <cstddef>

struct ParameterFacts {
    const char* title;
    int stepCount;  // 0: continuous
    bool isList;    // a list of names (the two types)
    bool isHidden;  // no function: hidden from generic editors, not automatable
};

// Index 0..kParamCount-1.
const ParameterFacts& parameterFacts(int index);

// The host value as text (at most size-1 characters and a zero).
void parameterValueText(int index, double hostValue, char* text, size_t size);
// The host value a text names; false (hostValue untouched) when it names none.
bool parameterValueFromText(int index, const char* text, double& hostValue);

// The plain value of a host value (list entry, on/off 0 or 1, else the
// value) and the host value of a plain value.
double parameterPlain(int index, double hostValue);
double parameterFromPlain(int index, double plain);
