// The filter-type menu: 47 entries, each naming an internal type code of the
// designer. The codes are the designer's own numbering, not menu order.
#pragma once

#include <cstdint>

constexpr int kFilterTypeCount = 47;
constexpr int kTypeCodeOff = 255;

extern const int32_t filterTypeCodes[kFilterTypeCount];
extern const char* const filterTypeNames[kFilterTypeCount];
