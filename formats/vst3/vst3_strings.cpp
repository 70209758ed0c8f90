/*
 * Copies texts between 8-bit and 16-bit buffers, cutting what does not fit and treating a null
 * text as empty.
 */
#include "formats/vst3/vst3_strings.h"

#include <cstring>

void copyToString16(vst3::char16* target, size_t capacity, const char* text) {
    if (!target || capacity == 0) return;
    size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i)
        target[i] = (vst3::char16)(unsigned char)text[i];
    target[i] = 0;
}

void copyFromString16(char* target, size_t targetSize, const vst3::char16* text, size_t capacity) {
    if (!target || targetSize == 0) return;
    size_t i = 0;
    for (; text && i < capacity && text[i] && i + 1 < targetSize; ++i)
        target[i] = text[i] < 256 ? (char)(unsigned char)text[i] : '?';
    target[i] = 0;
}

void copyToField(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    // strncpy adds no zero when it fills all size - 1 bytes; the memset left one in the last byte.
    if (text) std::strncpy(field, text, size - 1);
}
