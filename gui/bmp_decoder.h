// Reads the Windows bitmap format into a pixel surface: uncompressed 24-bit,
// 32-bit and 8-, 4- or 1-bit palette images, bottom-up or top-down. Accepts a
// whole .bmp file (with its 14-byte file header) or the bare device-independent
// bitmap a Windows resource holds. Every size and offset is checked against the
// data; anything malformed or unsupported answers false.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/pixel_surface.h"

bool decodeBmpFile(const uint8_t* data, size_t size, PixelSurface& out);
bool decodeDib(const uint8_t* data, size_t size, PixelSurface& out);
