// Finds a bitmap resource by number: in the binary's resources on Windows, in
// the copy embedded in the library elsewhere. Answers false (out untouched)
// when there is no such resource or it cannot be decoded.
#pragma once

#include "gui/pixel_surface.h"

bool loadBitmapResource(long resourceID, PixelSurface& out);
