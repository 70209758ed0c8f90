#include "gui/platform/x11/x11_connection.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

std::mutex lock;  // guards users, the display's opening and closing, and targets
int users = 0;
// Read by the process-wide error handlers, which any thread's Xlib may call.
std::atomic<Display*> shared{nullptr};
std::atomic<bool> alive{false};
std::unordered_map<Window, X11EventTarget*> targets;
int pumping = 0;              // depth of pumpEvents calls handing out events
bool closeAfterPump = false;  // the last window went while events were handed out

XIOErrorHandler previousIOHandler = nullptr;

// Called by Xlib on a connection's fatal I/O error. For ours the connection
// is marked dead and the handler returns; the exit handler below keeps Xlib
// from ending the process afterwards. Other connections get the handler
// that was installed before ours.
int ioErrorHandler(Display* display) {
    if (display && display == shared.load()) {
        alive.store(false);
        return 0;
    }
    return previousIOHandler ? previousIOHandler(display) : 0;
}

// Xlib calls this after the I/O error handler; returning (rather than
// exiting) leaves the connection dead, every later call on it failing at
// once.
void ioErrorExit(Display*, void*) {
    alive.store(false);
}

void closeDisplay() {
    Display* display = shared.exchange(nullptr);
    alive.store(false);
    targets.clear();
    XCloseDisplay(display);
    // Put back the handler we replaced, unless someone installed another
    // one after ours: theirs stays.
    const XIOErrorHandler top = XSetIOErrorHandler(previousIOHandler);
    if (top != ioErrorHandler) XSetIOErrorHandler(top);
    previousIOHandler = nullptr;
}

// The error trap's state: errors of the shared connection seen, and the
// handler the outermost trap replaced.
int trapDepth = 0;
bool trappedError = false;
XErrorHandler handlerBeforeTrap = nullptr;

int trapError(Display* display, XErrorEvent* error) {
    if (display && display == shared.load()) {
        trappedError = true;
        return 0;
    }
    return handlerBeforeTrap ? handlerBeforeTrap(display, error) : 0;
}

}  // namespace

namespace x11 {

Display* acquireConnection() {
    std::lock_guard<std::mutex> guard(lock);
    if (users == 0 && !shared.load()) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return nullptr;
        previousIOHandler = XSetIOErrorHandler(ioErrorHandler);
        XSetIOErrorExitHandler(display, ioErrorExit, nullptr);
        alive.store(true);
        shared.store(display);
    }
    closeAfterPump = false;
    ++users;
    return shared.load();
}

void releaseConnection() {
    std::lock_guard<std::mutex> guard(lock);
    if (users == 0) return;
    if (--users > 0) return;
    // pumpEvents still reads from the display: it closes it when done.
    if (pumping > 0)
        closeAfterPump = true;
    else
        closeDisplay();
}

bool connectionIsOpen() {
    std::lock_guard<std::mutex> guard(lock);
    return shared.load() != nullptr;
}

bool connectionIsAlive() {
    return alive.load();
}

int connectionFileDescriptor() {
    std::lock_guard<std::mutex> guard(lock);
    Display* display = shared.load();
    return display && alive.load() ? ConnectionNumber(display) : -1;
}

void addEventTarget(Window window, X11EventTarget* target) {
    std::lock_guard<std::mutex> guard(lock);
    targets[window] = target;
}

void removeEventTarget(Window window) {
    std::lock_guard<std::mutex> guard(lock);
    targets.erase(window);
}

void pumpEvents() {
    Display* display = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        display = shared.load();
        if (!display || pumping > 0 || !alive.load()) return;
        ++pumping;
    }
    {
        ErrorTrap trap;
        // A handler may close windows (and their table entries) or open new
        // ones: the target is looked up for each event as it comes.
        while (alive.load() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            X11EventTarget* target = nullptr;
            {
                std::lock_guard<std::mutex> guard(lock);
                const auto found = targets.find(event.xany.window);
                if (found != targets.end()) target = found->second;
            }
            if (target) target->handleEvent(event);
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    --pumping;
    if (closeAfterPump && users == 0) {
        closeAfterPump = false;
        closeDisplay();
    }
}

ErrorTrap::ErrorTrap() {
    if (trapDepth++ == 0) {
        handlerBeforeTrap = XSetErrorHandler(trapError);
        trappedError = false;
    }
}

ErrorTrap::~ErrorTrap() {
    if (--trapDepth == 0) {
        XSetErrorHandler(handlerBeforeTrap);
        handlerBeforeTrap = nullptr;
    }
}

void ErrorTrap::clear() {
    trappedError = false;
}

bool ErrorTrap::errorSeen() const {
    return trappedError;
}

}  // namespace x11
