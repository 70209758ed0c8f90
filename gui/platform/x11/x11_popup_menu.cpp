/*
 * Runs a popup menu in a window of its own. The constructor lays out the entries, opens the window
 * at the asked position or as near as the screen allows, grabs pointer and keyboard, and draws.
 * After that, X events passed to handleEvent move the highlight or finish the menu; the destructor
 * gives the grabs back. layout fixes one grid in face units that draw and entryAt both use, so
 * what is highlighted matches what is clicked.
 */
#include "gui/platform/x11/x11_popup_menu.h"

#include <X11/keysym.h>

#include <algorithm>

#include "gui/draw_context.h"

namespace {

// Sizes in face units; the scale turns them into window pixels.
constexpr int kRowHeight = 16;
constexpr int kCheckWidth = 16;  // room for the check mark left of the text
constexpr int kTextPad = 10;
constexpr int kBorder = 1;

const CColor kMenuBack{44, 45, 48, 255};
const CColor kMenuBorder{16, 16, 18, 255};
const CColor kMenuText{230, 231, 233, 255};
const CColor kMenuHover{255, 138, 36, 255};
const CColor kMenuHoverText{20, 20, 20, 255};
const CColor kColumnRule{64, 66, 70, 255};

}  // namespace

X11PopupMenu::X11PopupMenu(Display* connection, int screen, const PopupMenuRequest& req, int atX,
                           int atY)
    : display(connection), request(req) {
    if (const auto asked = ContentScale::fromFactor(request.scale)) scale = *asked;
    layout();
    // Keep the menu on the screen; the window has the menu's pixels at the scale.
    const int width = pixels.width(), height = pixels.height();
    const int screenW = DisplayWidth(display, screen), screenH = DisplayHeight(display, screen);
    // A menu 300 wide asked for at 1800 on a 1920 screen moves to 1620; one wider than the screen
    // starts at 0, cutting off its right side.
    if (atX + width > screenW) atX = std::max(0, screenW - width);
    if (atY + height > screenH) atY = std::max(0, screenH - height);

    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing or decorating the menu, and lets the map below take
    // effect without it, as grabbing needs a viewable window.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | LeaveWindowMask;
    handle = XCreateWindow(display, RootWindow(display, screen), atX, atY, (unsigned)width,
                           (unsigned)height, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWSaveUnder | CWEventMask, &attributes);
    gc = XCreateGC(display, handle, 0, nullptr);
    image = std::make_unique<X11Image>(display, DefaultVisual(display, screen),
                                       DefaultDepth(display, screen), width, height);
    XMapRaised(display, handle);
    // The menu needs every click, also those outside it, to know when to close.
    XGrabPointer(display, handle, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    // Brings Escape to the menu whichever window has the input focus.
    XGrabKeyboard(display, handle, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    draw();
    XFlush(display);
}

X11PopupMenu::~X11PopupMenu() {
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    image.reset();
    if (gc) XFreeGC(display, gc);
    if (handle) XDestroyWindow(display, handle);
    XFlush(display);
}

// Gives each entry a column and a row: with five entries of which the fourth starts a column, the
// columns are 0, 0, 0, 1, 1 and the rows 0, 1, 2, 0, 1. Must run before the window is created,
// which takes its size from pixels.
void X11PopupMenu::layout() {
    int column = -1, row = 0;
    std::vector<int> widths;
    for (const PopupMenuEntry& entry : request.entries) {
        // The first entry opens column 0 whether or not it is marked, so widths.back() below has
        // an element to refer to.
        if (column < 0 || entry.startsColumn) {
            ++column;
            row = 0;
            widths.push_back(0);
        }
        entryColumn.push_back(column);
        entryRow.push_back(row++);
        widths.back() =
            std::max(widths.back(), (int)CDrawContext::getStringWidth(entry.text.c_str()));
    }
    int rows = 0;
    for (int r : entryRow) rows = std::max(rows, r + 1);
    // Every column gets the width of the widest one.
    columnWidth = kCheckWidth + kTextPad;
    for (int w : widths) columnWidth = std::max(columnWidth, kCheckWidth + w + kTextPad);
    // An empty request still gets one column and, below, one row, so the face size is not zero; X
    // rejects windows of zero size.
    const int columns = std::max(1, column + 1);
    for (int c = 0; c < columns; ++c) columnLeft.push_back(kBorder + c * columnWidth);
    // Laid out in face units, at least as wide as the field (window pixels).
    faceWidth =
        std::max(kBorder * 2 + columns * columnWidth, scale.toFace(request.field.width() - 1) + 1);
    faceHeight = kBorder * 2 + std::max(1, rows) * kRowHeight;
    pixels = PixelSurface(scale.toPixels(faceWidth), scale.toPixels(faceHeight));
}

// Converts window pixels to face units and tests each entry's cell, left and top edges included,
// right and bottom excluded. The border, the space under a shorter column and points outside the
// menu give -1.
int X11PopupMenu::entryAt(int pixelX, int pixelY) const {
    const int x = scale.toFace(pixelX), y = scale.toFace(pixelY);
    for (size_t i = 0; i < entryColumn.size(); ++i) {
        const int left = columnLeft[(size_t)entryColumn[i]],
                  top = kBorder + entryRow[i] * kRowHeight;
        if (x >= left && x < left + columnWidth && y >= top && y < top + kRowHeight) return (int)i;
    }
    return -1;
}

void X11PopupMenu::draw() {
    CDrawContext context(&pixels);
    context.setScale(scale);
    const CRect bounds(0, 0, faceWidth, faceHeight);
    context.setFillColor(kMenuBack);
    context.fillRect(bounds);
    context.setFrameColor(kMenuBorder);
    context.drawRect(bounds);
    context.setFrameColor(kColumnRule);
    // Starts at 1: a rule marks the left edge of each column but the first.
    for (size_t c = 1; c < columnLeft.size(); ++c) {
        context.moveTo(CPoint(columnLeft[c], kBorder + 2));
        context.lineTo(CPoint(columnLeft[c], faceHeight - kBorder - 2));
    }
    for (size_t i = 0; i < request.entries.size(); ++i) {
        const PopupMenuEntry& entry = request.entries[i];
        const int left = columnLeft[(size_t)entryColumn[i]],
                  top = kBorder + entryRow[i] * kRowHeight;
        const CRect row(left, top, left + columnWidth, top + kRowHeight);
        const bool hot = (int)i == hover;
        if (hot) {
            context.setFillColor(kMenuHover);
            context.fillRect(CRect(row).inset(1, 0));
        }
        const CColor ink = hot ? kMenuHoverText : kMenuText;
        if (entry.checked) {
            // A tick: two strokes, two pixels thick.
            context.setFrameColor(ink);
            for (int t = 0; t < 2; ++t) {
                context.moveTo(CPoint(left + 4, top + 7 + t));
                context.lineTo(CPoint(left + 7, top + 10 + t));
                context.lineTo(CPoint(left + 13, top + 4 + t));
            }
        }
        context.setFontColor(ink);
        context.drawString(entry.text.c_str(),
                           CRect(left + kCheckWidth, top, row.right, row.bottom), false, kLeftText);
    }
    if (image) image->put(handle, gc, pixels, pixels.bounds());
}

// Returns true when the menu is finished, with choice set to the entry's index or to -1 for none;
// on false, choice is left as it was.
bool X11PopupMenu::handleEvent(const XEvent& event, int& choice) {
    switch (event.type) {
        case Expose:
            // count is the number of Expose events still to come, so a burst leads to one repaint.
            if (event.xexpose.count == 0) draw();
            return false;
        case MotionNotify: {
            const int now = entryAt(event.xmotion.x, event.xmotion.y);
            if (now != hover) {
                hover = now;
                draw();
            }
            return false;
        }
        case LeaveNotify:
            if (hover != -1) {
                hover = -1;
                draw();
            }
            return false;
        // A press outside every entry closes the menu; one on an entry waits for the release.
        case ButtonPress:
            if (event.xbutton.button > 3) return false;  // wheel
            // With the grab, coordinates are relative to the menu even outside it.
            if (entryAt(event.xbutton.x, event.xbutton.y) < 0) {
                choice = -1;
                return true;
            }
            return false;
        case ButtonRelease: {
            if (event.xbutton.button > 3) return false;
            // The release of the click that opened the menu lands on the field,
            // outside the menu, and is ignored; a release over an entry chooses it.
            const int at = entryAt(event.xbutton.x, event.xbutton.y);
            if (at >= 0) {
                choice = at;
                return true;
            }
            return false;
        }
        case KeyPress:
            if (XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0) == XK_Escape) {
                choice = -1;
                return true;
            }
            return false;
        default:
            return false;
    }
}
