// Lets another thread update the editor's controls while the user-interface
// thread may close the window and delete them, without a lock on that thread.
//
// The updating thread (the audio thread, for parameter changes from MIDI)
// enters, touches the controls only if the gate is open, and leaves. Closing
// shuts the gate and then waits for the updates already inside to leave:
// they only store values and raise dirty flags, so the wait is a few
// instructions long, and it falls on the user-interface thread, never on
// the audio thread.
#pragma once

#include <atomic>
#include <thread>

class ControlsGate {
public:
    // True when the controls may be used; then leave() must follow.
    bool enter() {
        inside.fetch_add(1, std::memory_order_seq_cst);
        if (isOpen.load(std::memory_order_seq_cst)) return true;
        inside.fetch_sub(1, std::memory_order_release);
        return false;
    }
    void leave() { inside.fetch_sub(1, std::memory_order_release); }

    // User-interface thread: the controls are built and may be used.
    void open() { isOpen.store(true, std::memory_order_seq_cst); }
    // User-interface thread: after this returns nobody uses the controls.
    void shut() {
        isOpen.store(false, std::memory_order_seq_cst);
        while (inside.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    }
    bool opened() const { return isOpen.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> isOpen{false};
    std::atomic<int> inside{0};
};

// Enters the gate for one scope.
class ControlsGateEntry {
public:
    explicit ControlsGateEntry(ControlsGate& guard) : gate(guard), entered(guard.enter()) {}
    ~ControlsGateEntry() {
        if (entered) gate.leave();
    }
    ControlsGateEntry(const ControlsGateEntry&) = delete;
    ControlsGateEntry& operator=(const ControlsGateEntry&) = delete;
    explicit operator bool() const { return entered; }

private:
    ControlsGate& gate;
    bool entered;
};
