// What the toolkit needs of the system, one implementation per platform:
// a child window showing the frame's surface, mouse input forwarded to the
// frame, and a pop-up menu. The frame draws everything itself into memory;
// the platform only copies pixels to the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/geometry.h"

class CFrame;

struct PopupMenuEntry {
    std::string text;
    bool checked = false;
    bool startsColumn = false;  // a new column begins with this entry
};

struct PopupMenuRequest {
    CRect field;  // the menu's field in window pixels; the menu opens below it
    std::vector<PopupMenuEntry> entries;
    double scale = 1.0;  // the window's content scale: a menu drawn by the toolkit follows it
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Copies area of the frame's surface to the screen.
    virtual void present(const CRect& area) = 0;
    // Keeps mouse input coming to this window while a control is dragged.
    virtual void setMouseCapture(bool capture) = 0;
    // Shows a pop-up menu; the choice (an entry index, or -1 when the menu was
    // dismissed) reaches the frame through popupMenuClosed, at once or later.
    virtual void openPopupMenu(const PopupMenuRequest& request) = 0;
    // Processes pending window-system events (called from the frame's idle).
    virtual void pumpEvents() {}
    // True once the window was destroyed under the frame (with the host's
    // window): it shows nothing any more.
    virtual bool isGone() const { return false; }
};

// The native window inside parent (an HWND on Windows, an X11 window id on
// Linux), or null when none can be made there. A frame without a parent gets
// a headless window that draws to memory only.
std::unique_ptr<PlatformWindow> createNativeWindow(CFrame& frame, void* parent);
std::unique_ptr<PlatformWindow> createHeadlessWindow(CFrame& frame);
