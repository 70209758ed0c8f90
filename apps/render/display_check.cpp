/*
 * Decides by platform: Windows needs no test, elsewhere DISPLAY must be non-empty and, in builds
 * with X11, a trial connection must succeed.
 */
#include "apps/render/display_check.h"

#if defined(VORNAK_RENDER_HAS_X11)
#include <X11/Xlib.h>
#endif
#include <cstdlib>

bool displayAvailable() {
#ifdef _WIN32
    return true;
#else
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
#if defined(VORNAK_RENDER_HAS_X11)
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    XCloseDisplay(display);
#endif
    return true;
#endif
}
