// The frame's child window on Linux: an X11 window inside the host's window,
// on a display connection of its own, painted with XPutImage from the frame's
// surface. The host drives it through the editor's idle call, which drains
// the pending events (there is no thread of its own).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>

#include "gui/frame.h"
#include "gui/platform/platform_window.h"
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

// Xlib's default error handler ends the process; a bad window id from the
// host must only make the editor fail to show. Errors are trapped around the
// calls that use the host's window.
// Errors of a connection are handled while Xlib reads from it, that is only
// inside our own calls on our own connection; each of them runs under the trap.
bool xErrorSeen = false;
int trapError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

class ErrorTrap {
public:
    ErrorTrap() : previous(XSetErrorHandler(trapError)) {}
    ~ErrorTrap() { XSetErrorHandler(previous); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    XErrorHandler previous;
};

class X11Window : public PlatformWindow {
public:
    X11Window(CFrame& owner, Window parent) : frame(owner) {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        screen = DefaultScreen(display);
        ErrorTrap trap;
        xErrorSeen = false;
        XWindowAttributes parentAttributes;
        const bool parentExists = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
        XSync(display, False);
        if (!parentExists || xErrorSeen) return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | StructureNotifyMask;
        attributes.background_pixel = BlackPixel(display, screen);
        const CRect& size = frame.getViewSize();
        window =
            XCreateWindow(display, parent, 0, 0, (unsigned)size.width(), (unsigned)size.height(), 0,
                          DefaultDepth(display, screen), InputOutput,
                          DefaultVisual(display, screen), CWEventMask | CWBackPixel, &attributes);
        gc = XCreateGC(display, window, 0, nullptr);
        image = std::make_unique<X11Image>(display, DefaultVisual(display, screen),
                                           DefaultDepth(display, screen), frame.surface().width(),
                                           frame.surface().height());
        XMapWindow(display, window);
        XSync(display, False);
        if (xErrorSeen) broken = true;  // the parent went away meanwhile
    }

    ~X11Window() override {
        if (!display) return;
        ErrorTrap trap;
        popup.reset();
        image.reset();
        if (gc) XFreeGC(display, gc);
        if (window) XDestroyWindow(display, window);  // may be gone with the host's window
        XSync(display, False);
        XCloseDisplay(display);
    }

    bool isValid() const { return display && window && image && image->isValid() && !broken; }

    void present(const CRect& area) override {
        if (!isValid()) return;
        ErrorTrap trap;
        xErrorSeen = false;
        image->put(window, gc, frame.surface(), area);
        XSync(display, False);
        if (xErrorSeen) broken = true;
    }

    // The server grabs the pointer for the window between a press and its
    // release, so drags keep coming here without an explicit grab.
    void setMouseCapture(bool) override {}

    void openPopupMenu(const PopupMenuRequest& request) override {
        if (!isValid() || popup) {
            frame.popupMenuClosed(-1);
            return;
        }
        ErrorTrap trap;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, window, RootWindow(display, screen), request.field.left,
                              request.field.bottom, &x, &y, &child);
        // The click that opened the menu still holds the pointer for this
        // window; release it so the menu can take it.
        XUngrabPointer(display, CurrentTime);
        popup = std::make_unique<X11PopupMenu>(display, screen, request, x, y);
    }

    void pumpEvents() override {
        // A control's handler may let the host idle (doIdleStuff), which comes
        // back here: events are drained by the outermost call only.
        if (!display || pumping) return;
        ErrorTrap trap;
        pumping = true;
        while (display && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            dispatch(event);
        }
        pumping = false;
    }

private:
    void dispatch(const XEvent& event) {
        if (popup && event.xany.window == popup->window()) {
            int choice = -1;
            if (popup->handleEvent(event, choice)) {
                popup.reset();
                frame.popupMenuClosed(choice);
            }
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
                broken = true;  // destroyed with the host's window
                break;
            default:
                break;
        }
    }

    CFrame& frame;
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;
    GC gc = nullptr;
    std::unique_ptr<X11Image> image;
    std::unique_ptr<X11PopupMenu> popup;
    bool pumping = false;
    bool broken = false;  // an X error on our window: it is gone, draw no more
};

}  // namespace

std::unique_ptr<PlatformWindow> createNativeWindow(CFrame& frame, void* parent) {
    auto window = std::make_unique<X11Window>(frame, (Window)(uintptr_t)parent);
    if (!window->isValid()) return nullptr;
    return window;
}
