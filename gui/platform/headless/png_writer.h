// Writes a pixel surface as an 8-bit RGB PNG file, the image data stored
// without compression: quick, and good enough for test screenshots.
#pragma once

#include <string>

#include "gui/pixel_surface.h"

// False for an empty surface or a file that cannot be written.
bool writePng(const PixelSurface& surface, const std::string& path);
