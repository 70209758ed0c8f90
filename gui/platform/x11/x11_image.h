// Copies toolkit pixels (0xAARRGGBB) into an X11 image of the window's visual.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "gui/pixel_surface.h"

class X11Image {
public:
    X11Image(Display* connection, Visual* visual, int depth, CCoord width, CCoord height);
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    bool isValid() const { return image != nullptr; }
    // Converts area of surface and puts it on drawable at the same position.
    void put(Drawable drawable, GC gc, const PixelSurface& surface, const CRect& area);

private:
    Display* display;
    XImage* image = nullptr;
    std::vector<char> buffer;
    bool direct = false;  // the visual's layout is the toolkit's: rows are copied as they are
    unsigned long alphaBits = 0;  // the pixel bits outside the colour masks, set in every pixel
};
