// The pop-up menu on X11, drawn by the toolkit: an override-redirect window
// below the menu field, columns of entries with check marks, the entry under
// the pointer highlighted. Releasing the button over an entry chooses it;
// pressing outside the menu or Escape dismisses it. It is laid out in face
// units and drawn at the request's scale, like the editor's window.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "gui/content_scale.h"
#include "gui/pixel_surface.h"
#include "gui/platform/platform_window.h"
#include "gui/platform/x11/x11_image.h"

class X11PopupMenu {
public:
    // at: the menu's top-left corner in root-window coordinates.
    X11PopupMenu(Display* connection, int screen, const PopupMenuRequest& request, int atX,
                 int atY);
    ~X11PopupMenu();

    Window window() const { return handle; }
    // Handles an event for the menu; answers true when the menu is finished,
    // with the entry chosen (-1: dismissed).
    bool handleEvent(const XEvent& event, int& choice);

    // The entry at a point (pixels) of the menu window, or -1.
    int entryAt(int x, int y) const;

private:
    void layout();
    void draw();

    Display* display;
    Window handle = 0;
    GC gc = nullptr;
    PopupMenuRequest request;
    std::vector<int> columnLeft;   // x of each column
    std::vector<int> entryColumn;  // column and row of each entry
    std::vector<int> entryRow;
    int columnWidth = 0;
    int faceWidth = 0, faceHeight = 0;
    ContentScale scale;
    int hover = -1;
    PixelSurface pixels;
    std::unique_ptr<X11Image> image;
};
