// Whole-file reads and writes (preset files, saved states), so that a
// failure never leaves half a file behind and no file is read without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes data to a new file beside path and renames it over path, so path
// holds either its old contents or all of data. False, with path untouched,
// when anything fails, and when path exists but is read-only.
bool writeFileReplacing(const std::string& path, std::span<const uint8_t> data);

// Reads the regular file at path whole into contents. False (contents
// cleared) when it cannot be opened or read, or is larger than maxSize.
bool readWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& contents);
