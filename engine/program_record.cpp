/*
 * Converts program names between plain C strings and the atomic words that hold them; copyTo reads
 * through text(), which loads each word once.
 */
#include "engine/program_record.h"

#include <cstring>

void ProgramName::set(const char* text) {
    char field[kProgramNameSize] = {};
    for (int i = 0; i < kProgramNameSize - 1 && text[i] != 0; ++i) field[i] = text[i];
    for (int w = 0; w < kWords; ++w) {
        uint32_t word;
        std::memcpy(&word, field + 4 * w, sizeof word);
        words[w].store(word, std::memory_order_relaxed);
    }
}

ProgramName::Text ProgramName::text() const {
    Text text;
    for (int w = 0; w < kWords; ++w) {
        const uint32_t word = words[w].load(std::memory_order_relaxed);
        std::memcpy(text.chars + 4 * w, &word, sizeof word);
    }
    text.chars[kProgramNameSize - 1] = 0;
    return text;
}

void ProgramName::copyTo(char* target, int maxLength) const {
    // The length is measured on the same snapshot that is copied, so a rename meanwhile cannot
    // make the two disagree.
    const Text whole = text();
    int length = 0;
    while (length < maxLength && length < kProgramNameSize - 1 && whole.chars[length] != 0)
        ++length;
    std::memcpy(target, whole.chars, (size_t)length);
    target[length] = 0;
}
