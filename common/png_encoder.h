// A PNG encoder without a library: 8-bit RGB, no interlace, every row with
// filter type 0. The image data is either stored (the editor's headless
// screenshots: written at once, lossless to recompress elsewhere) or
// compressed with matches one pixel back and one row up (the render tool's
// spectrum pictures, which are flat backgrounds and grid lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/rgb_image.h"

enum class PngCompression { stored, runsAndRows };

uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0);

std::vector<uint8_t> encodePng(const RgbImage& image, PngCompression compression);

// On failure error says which file and why.
bool writePngFile(const std::string& path, const RgbImage& image, PngCompression compression,
                  std::string& error);
