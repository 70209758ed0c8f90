// The frame's child window on Linux: an X11 window inside the host's window,
// on the connection every editor window of the process shares, painted with
// XPutImage from the frame's surface. The host drives it through the
// editor's idle call, which drains the pending events of every window (there
// is no thread of its own).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>

#include "gui/frame.h"
#include "gui/platform/platform_window.h"
#include "gui/platform/x11/x11_connection.h"
#include "gui/platform/x11/x11_image.h"
#include "gui/platform/x11/x11_popup_menu.h"
#include "gui/toolkit_types.h"

namespace {

long modifiersFrom(unsigned state) {
    long buttons = 0;
    if (state & ShiftMask) buttons |= kShift;
    if (state & ControlMask) buttons |= kControl;
    if (state & Mod1Mask) buttons |= kAlt;
    return buttons;
}

long buttonsFrom(unsigned state) {
    long buttons = modifiersFrom(state);
    if (state & Button1Mask) buttons |= kLButton;
    if (state & Button2Mask) buttons |= kMButton;
    if (state & Button3Mask) buttons |= kRButton;
    return buttons;
}

long buttonBit(unsigned button) {
    switch (button) {
        case Button1:
            return kLButton;
        case Button2:
            return kMButton;
        case Button3:
            return kRButton;
        default:
            return 0;
    }
}

// Opaque black in a TrueColor visual of depth bits: every bit outside the
// colour masks is alpha, and full.
unsigned long opaqueBlack(const Visual* visual, int depth) {
    const unsigned long all = depth >= 32 ? 0xFFFFFFFFul : (1ul << depth) - 1;
    return all & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
}

class X11Window : public PlatformWindow, public X11EventTarget {
public:
    X11Window(CFrame& owner, Window parent) : frame(owner) {
        display = x11::acquireConnection();
        if (!display) return;
        if (!x11::connectionIsAlive()) return;
        x11::ErrorTrap trap;
        XWindowAttributes parentAttributes;
        const bool parentExists = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
        XSync(display, False);
        if (!parentExists || trap.errorSeen()) return;
        screen = XScreenNumberOfScreen(parentAttributes.screen);

        // The child takes the parent's visual, so that it fits in any parent
        // (a 32-bit one of a compositing host too); a parent whose visual is
        // not TrueColor gets a child of the screen's default visual.
        Visual* visual = parentAttributes.visual;
        int depth = parentAttributes.depth;
        if (visual->c_class != TrueColor) {
            visual = DefaultVisual(display, screen);
            depth = DefaultDepth(display, screen);
        }
        const bool defaultVisual = visual == DefaultVisual(display, screen);
        if (defaultVisual) {
            colormap = DefaultColormap(display, screen);
        } else {
            colormap = XCreateColormap(display, RootWindow(display, screen), visual, AllocNone);
            ownColormap = true;
        }
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | StructureNotifyMask;
        attributes.background_pixel =
            defaultVisual ? BlackPixel(display, screen) : opaqueBlack(visual, depth);
        attributes.border_pixel = 0;
        attributes.colormap = colormap;
        // The window has the surface's size: the face at the frame's scale.
        const PixelSurface& surface = frame.surface();
        window = XCreateWindow(display, parent, 0, 0, (unsigned)surface.width(),
                               (unsigned)surface.height(), 0, depth, InputOutput, visual,
                               CWEventMask | CWBackPixel | CWBorderPixel | CWColormap, &attributes);
        XSync(display, False);
        if (trap.errorSeen()) {
            window = 0;  // never made: the id names nothing
            return;
        }
        x11::addEventTarget(window, this);
        gc = XCreateGC(display, window, 0, nullptr);
        image = std::make_unique<X11Image>(display, visual, depth, frame.surface().width(),
                                           frame.surface().height());
        XMapWindow(display, window);
        XSync(display, False);
        if (trap.errorSeen()) broken = true;  // the parent went away meanwhile
    }

    ~X11Window() override {
        if (!display) return;
        // On a lost server these calls fail at once and only free our side.
        {
            x11::ErrorTrap trap;
            closePopup();
            image.reset();
            if (gc) XFreeGC(display, gc);
            if (window) XDestroyWindow(display, window);  // may be gone with the host's window
            if (ownColormap) XFreeColormap(display, colormap);
            XSync(display, False);
        }
        if (window) x11::removeEventTarget(window);
        x11::releaseConnection();
    }

    bool isValid() const {
        return display && window && image && image->isValid() && !broken &&
               x11::connectionIsAlive();
    }

    void present(const CRect& area) override {
        if (!isValid()) return;
        x11::ErrorTrap trap;
        trap.clear();
        image->put(window, gc, frame.surface(), area);
        XSync(display, False);
        if (trap.errorSeen()) broken = true;
    }

    bool isGone() const override { return broken || !x11::connectionIsAlive(); }

    // The server grabs the pointer for the window between a press and its
    // release, so drags keep coming here without an explicit grab.
    void setMouseCapture(bool) override {}

    void openPopupMenu(const PopupMenuRequest& request) override {
        if (!isValid() || popup) {
            frame.popupMenuClosed(-1);
            return;
        }
        x11::ErrorTrap trap;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, window, RootWindow(display, screen), request.field.left,
                              request.field.bottom, &x, &y, &child);
        // The click that opened the menu still holds the pointer for this
        // window; release it so the menu can take it.
        XUngrabPointer(display, CurrentTime);
        popup = std::make_unique<X11PopupMenu>(display, screen, request, x, y);
        x11::addEventTarget(popup->window(), this);
    }

    void pumpEvents() override {
        if (!display) return;
        x11::pumpEvents();
        // The window went away (or drawing on it failed) while the menu was
        // open: its grab must not outlive the window.
        if (popup && !isValid()) closeMenu(-1);
    }

    void handleEvent(const XEvent& event) override {
        if (popup && event.xany.window == popup->window()) {
            int choice = -1;
            if (!isValid())
                closeMenu(-1);
            else if (popup->handleEvent(event, choice))
                closeMenu(choice);
            return;
        }
        if (event.xany.window != window) return;
        switch (event.type) {
            case Expose: {
                const XExposeEvent& e = event.xexpose;
                present(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
                break;
            }
            case ButtonPress: {
                const XButtonEvent& e = event.xbutton;
                const CPoint where(e.x, e.y);
                if (e.button == Button4 || e.button == Button5)
                    frame.onWheel(where, e.button == Button4 ? 1.0f : -1.0f,
                                  modifiersFrom(e.state));
                else
                    frame.onMouseDown(where, buttonsFrom(e.state) | buttonBit(e.button));
                break;
            }
            case MotionNotify: {
                const XMotionEvent& e = event.xmotion;
                frame.onMouseMoved(CPoint(e.x, e.y), buttonsFrom(e.state));
                break;
            }
            case ButtonRelease: {
                const XButtonEvent& e = event.xbutton;
                if (e.button == Button4 || e.button == Button5) break;
                frame.onMouseUp(CPoint(e.x, e.y), buttonsFrom(e.state) & ~buttonBit(e.button));
                break;
            }
            case DestroyNotify:
                // Destroyed with the host's window: draw no more, and let go
                // of the pointer and keyboard at once if the menu holds them.
                broken = true;
                if (popup) closeMenu(-1);
                break;
            default:
                break;
        }
    }

private:
    // Takes the menu down (its destructor ends the grab) without telling the frame.
    void closePopup() {
        if (!popup) return;
        x11::removeEventTarget(popup->window());
        popup.reset();
    }

    // Takes the menu down and gives the frame the choice.
    void closeMenu(int choice) {
        closePopup();
        frame.popupMenuClosed(choice);
    }

    CFrame& frame;
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;
    Colormap colormap = 0;
    bool ownColormap = false;
    GC gc = nullptr;
    std::unique_ptr<X11Image> image;
    std::unique_ptr<X11PopupMenu> popup;
    bool broken = false;  // an X error on our window: it is gone, draw no more
};

}  // namespace

std::unique_ptr<PlatformWindow> createNativeWindow(CFrame& frame, void* parent) {
    auto window = std::make_unique<X11Window>(frame, (Window)(uintptr_t)parent);
    if (!window->isValid()) return nullptr;
    return window;
}
