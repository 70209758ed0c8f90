// The process's one connection to the X server, shared by every editor
// window: opened with the first window and closed with the last. A
// connection of each window's own would cost the server a client slot per
// window, and servers accept only a couple of hundred clients.
//
// The events of all windows arrive on the one connection; pump hands each
// to the window it names, whichever window's idle call drains them.
//
// A lost server (an I/O error on the connection) marks the connection dead
// instead of ending the process, as Xlib's default handling would: the
// windows stop drawing and reading events, and the host lives on.
//
// Threads: acquire, release, pump and everything the windows do with the
// display run on the host's user-interface thread. The use count and the
// window table are guarded by a lock, so that opening and closing from
// another thread at another time stays consistent; Xlib itself is used by
// one thread at a time.
#pragma once

#include <X11/Xlib.h>

class X11EventTarget {
public:
    virtual void handleEvent(const XEvent& event) = 0;

protected:
    ~X11EventTarget() = default;
};

namespace x11 {

// The connection, opened when no window holds it yet; null when no display
// can be opened. Every successful acquire is paired with one release.
Display* acquireConnection();
void releaseConnection();
// Whether the connection is open now (held by at least one window).
bool connectionIsOpen();
// False once the server was lost: nothing may be sent on the connection.
bool connectionIsAlive();
// The connection's file descriptor while it is open and alive, else -1. A
// host's run loop watches it and calls the editor's idle when it becomes
// readable, so that events are handled without an idle call of the host.
int connectionFileDescriptor();

// Events for window go to target until the window is taken off the table.
void addEventTarget(Window window, X11EventTarget* target);
void removeEventTarget(Window window);
// Reads every pending event and hands it to its window's target. A call
// made while events are being handed out (a handler that lets the host
// idle) returns at once.
void pumpEvents();

// Xlib's default error handler ends the process; a bad window id from the
// host must only make the editor fail to show. While a trap lives, errors of
// the shared connection are recorded; errors of other connections (the
// host's) go on to the handler that was there before. Errors of a
// connection are handled while Xlib reads from it, that is only inside our
// own calls on our own connection, each of which runs under a trap.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Forgets the errors recorded so far.
    void clear();
    // Whether an error of the shared connection was recorded since the trap
    // was set or last cleared.
    bool errorSeen() const;
};

}  // namespace x11
