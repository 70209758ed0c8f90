// The module (DLL or program) the toolkit is linked into: owner of the bitmap
// resources and of the window class.
#pragma once

#include <windows.h>

HMODULE toolkitModule();
