// Fuzz target: event lists as hosts might hand them over (null entries,
// system-exclusive and unknown types, odd sizes, any deltaFrames, negative
// counts, data bytes above 127), each followed by a processed block, on a
// fresh effect instance. Format: fuzz/midi_event_script.h.
#include <cstring>
#include <new>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/midi_event_script.h"

namespace {

using namespace midi_script;

// The 64-bit system-exclusive event: a pointer to the dump follows the
// common fields, so it is larger than a MIDI event.
struct SysexEvent {
    VstInt32 type, byteSize, deltaFrames, flags, dumpBytes;
    VstIntPtr reserved1;
    char* sysexDump;
    VstIntPtr reserved2;
};

class Reader {
public:
    Reader(const uint8_t* input, size_t length) : data(input), size(length) {}
    bool has(size_t bytes) const { return size - at >= bytes; }
    uint8_t byte() { return data[at++]; }
    int32_t int32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= (uint32_t)byte() << (8 * i);
        return (int32_t)value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr int kMaxRounds = 32;
constexpr int kMaxBlock = 1023;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh instance for every input, built again in the same memory: a
    // new allocation of this size would cost more than the input itself.
    alignas(MxAudio) static unsigned char storage[sizeof(MxAudio)];
    static MxAudio* effect = nullptr;
    if (effect) effect->~MxAudio();
    effect = new (storage) MxAudio(fuzzHostCallback);
    static std::vector<float> left(kMaxBlock), right(kMaxBlock);
    static char dump[] = {(char)0xF0, 0x43, 0x10, 0x4C, (char)0xF7};

    Reader in(data, size);
    for (int round = 0; round < kMaxRounds && in.has(3); ++round) {
        uint8_t flags = in.byte();
        uint8_t adjustment = in.byte();
        size_t built = in.byte();
        if (!in.has(built * kEventBytes + 2)) break;

        effect->setSampleRate(kSampleRates[flags & 3]);
        if (flags & 4) effect->setParameter(kParamBypass, 0.0f);

        // Each event in storage of its own kind's size, so that reading
        // past what the type holds shows up as an overflow.
        std::vector<std::unique_ptr<VstMidiEvent>> midiEvents;
        std::vector<std::unique_ptr<SysexEvent>> sysexEvents;
        std::vector<VstIntPtr> table(2 + built, 0);
        for (size_t i = 0; i < built; ++i) {
            uint8_t kind = in.byte() & 3;
            int32_t type = in.int32();
            int32_t byteSize = in.int32();
            int32_t deltaFrames = in.int32();
            uint8_t midi[3] = {in.byte(), in.byte(), in.byte()};
            if (kind == kNull) continue;
            if (kind == kSysex) {
                auto event = std::make_unique<SysexEvent>();
                *event = {kVstSysExType,         byteSize, deltaFrames, 0,
                          (VstInt32)sizeof dump, 0,        dump,        0};
                table[2 + i] = (VstIntPtr)event.get();
                sysexEvents.push_back(std::move(event));
                continue;
            }
            auto event = std::make_unique<VstMidiEvent>();
            std::memset(event.get(), 0, sizeof(VstMidiEvent));
            event->type = kind == kMidi ? kVstMidiType : type;
            event->byteSize = byteSize;
            event->deltaFrames = deltaFrames;
            std::memcpy(event->midiData, midi, 3);
            table[2 + i] = (VstIntPtr)event.get();
            midiEvents.push_back(std::move(event));
        }
        VstInt32 count = adjustment < 0x80 ? (VstInt32)(built - std::min<size_t>(built, adjustment))
                                           : -(VstInt32)(adjustment - 0x7F);
        std::memcpy(&table[0], &count, sizeof count);
        if (effect->processEvents(reinterpret_cast<VstEvents*>(table.data())) != 1)
            __builtin_trap();

        int frames = (in.byte() | (in.byte() << 8)) & kMaxBlock;
        for (int j = 0; j < frames; ++j) {
            left[(size_t)j] = 0.5f * (float)((j % 64) - 32) / 32.0f;
            right[(size_t)j] = -left[(size_t)j];
        }
        float* channels[2] = {left.data(), right.data()};
        effect->processReplacing(channels, channels, frames);
    }
    return 0;
}
