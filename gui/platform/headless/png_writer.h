// Writes a pixel surface as an 8-bit RGB PNG file (uncompressed deflate
// blocks: simple, dependency-free and good enough for test screenshots).
#pragma once

#include <string>

#include "gui/pixel_surface.h"

bool writePng(const PixelSurface& surface, const std::string& path);
