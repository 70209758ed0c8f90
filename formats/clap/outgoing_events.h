// The plug-in's own parameter news made on the user-interface thread (the
// editor's moves and gestures, a program chosen in the editor, a preset
// file loaded), waiting for the next process or flush call to hand them to
// the host as output events. CLAP lets only those two calls write events,
// and they may run on another thread: a fixed ring with one writer (the
// user-interface thread) and one reader (whichever thread the host lets
// process or flush; the host never runs the two at once).
//
// A full ring drops the news and remembers that it did; the reader then
// reports every parameter's current value, so the host ends up right.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace clapface {

struct OutgoingEvent {
    uint16_t type;  // clap::kEventParamValue, ...GestureBegin or ...GestureEnd
    uint32_t paramId;
    double value;  // for a value event: the host's value
};

class OutgoingEvents {
public:
    static constexpr uint32_t kCapacity = 512;

    // Writer side.
    void push(const OutgoingEvent& event) {
        const uint32_t tail = written.load(std::memory_order_relaxed);
        const uint32_t head = taken.load(std::memory_order_acquire);
        if (tail - head >= kCapacity) {
            overflowed.store(true, std::memory_order_relaxed);
            return;
        }
        slots[tail % kCapacity] = event;
        written.store(tail + 1, std::memory_order_release);
    }

    // Reader side: hands each waiting event to take, oldest first; answers
    // whether news was dropped since the last call.
    template <typename Take>
    bool drain(Take&& take) {
        const uint32_t tail = written.load(std::memory_order_acquire);
        uint32_t head = taken.load(std::memory_order_relaxed);
        for (; head != tail; ++head) take(slots[head % kCapacity]);
        taken.store(head, std::memory_order_release);
        return overflowed.exchange(false, std::memory_order_relaxed);
    }

private:
    std::array<OutgoingEvent, kCapacity> slots{};
    std::atomic<uint32_t> written{0};
    std::atomic<uint32_t> taken{0};
    std::atomic<bool> overflowed{false};
};

}  // namespace clapface
