// Texts between our 8-bit strings and the host's 16-bit ones (ASCII and
// Latin-1 characters map one to one; anything else reads as '?').
#pragma once

#include <cstddef>

#include "formats/vst3/interface/vst3_base.h"

// Writes text into target (capacity char16s, zero included).
void copyToString16(vst3::char16* target, size_t capacity, const char* text);
// Reads at most capacity char16s of a zero-terminated host text into
// target (targetSize bytes, zero included).
void copyFromString16(char* target, size_t targetSize, const vst3::char16* text, size_t capacity);
// Copies text into an 8-bit field of size bytes, zero-filled.
void copyToField(char* field, size_t size, const char* text);
