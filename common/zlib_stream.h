// zlib streams (RFC 1950) without a library, in the two forms the PNG
// encoder offers: stored blocks (fast, as large as the data) and one deflate
// block with the fixed Huffman codes whose matches are looked for only at a
// few given distances (enough for flat backgrounds, grid lines and rows that
// repeat the one above).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

uint32_t adler32Of(const uint8_t* data, size_t size);

// The data in stored deflate blocks of at most 65535 bytes each.
std::vector<uint8_t> zlibStore(const std::vector<uint8_t>& data);

// The data compressed with matches at the given distances (each 1..32768;
// others are skipped).
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data,
                                  const std::vector<size_t>& distances);
