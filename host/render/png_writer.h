// A small PNG encoder for the demo's spectrum pictures: 8-bit RGB, one
// deflate block with the fixed Huffman codes, matches looked for only one
// pixel back and one row up (flat backgrounds and grid lines, which is what
// these pictures are made of). Needs no library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    // width × height pixels, three bytes each, rows top to bottom.
    std::vector<uint8_t> pixels;

    RgbImage(int width, int height, uint32_t fill = 0);
    void set(int x, int y, uint32_t rgb);
    uint32_t at(int x, int y) const;
};

uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32Of(const uint8_t* data, size_t size);

// A zlib stream (RFC 1950) of data, compressed as described above with
// matches at the given distances (each 1..32768).
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data,
                                  const std::vector<size_t>& distances);

std::vector<uint8_t> encodePng(const RgbImage& image);
bool writePngFile(const std::string& path, const RgbImage& image, std::string& error);
