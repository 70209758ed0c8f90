// Bitmap resources on Windows: the BITMAP resources of the module this code is
// linked into (the plug-in DLL, or a test program), found by number.
#include <windows.h>

#include "gui/bmp_decoder.h"
#include "gui/platform/bitmap_resources.h"
#include "gui/platform/win32/win32_module.h"

bool loadBitmapResource(long resourceID, PixelSurface& out) {
    if (resourceID <= 0 || resourceID > 0xFFFF) return false;
    HMODULE module = toolkitModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceID), MAKEINTRESOURCEA(2));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data && decodeDib(static_cast<const uint8_t*>(data), size, out);
}
