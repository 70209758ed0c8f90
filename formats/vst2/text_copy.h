// Bounded text copy for host buffers and name fields.
#pragma once

#include <cstring>

// Copies at most maxLength characters of source and always terminates, so
// target needs maxLength + 1 bytes. Reads source no further than that.
inline void copyTextLimited(char* target, const char* source, int maxLength) {
    int length = 0;
    while (length < maxLength && source[length] != 0) ++length;
    std::memcpy(target, source, (size_t)length);
    target[length] = 0;
}
