// Fuzz target: a host's session as a sequence of dispatcher requests on one
// instance, every opcode from 0 to 80 and arbitrary others, each with
// buffers of the kind the request passes (256-byte texts, a valid ERect**,
// a VstEvents list, chunk and structure buffers), mixed with parameter
// changes and processed blocks; effClose comes only as the last step. Text
// answers must stay within the VST lengths. Every buffer is a heap block of
// exactly its size, so a write past it is caught by the address sanitizer.
//
// Byte format, a sequence of steps (numbers little-endian; data that ends
// inside a step ends the session):
//   op byte: 0..80 that opcode; 81..239 opcode op % 81; 240..247 process a
//            block; 248..251 set a parameter; 252..255 an arbitrary opcode
//            from the next 4 bytes
//   dispatcher step: index, value (small: byte b < 128 gives b − 16,
//            otherwise 4 bytes for the index, 8 for the value), opt (byte
//            s < 8 picks a table entry, otherwise 4 raw bytes), then what
//            the opcode's pointer needs: an input text (length byte and
//            that many bytes), an event list (count byte ≤ 32, then 4 bytes
//            per event: status, data 1, data 2, deltaFrames), a chunk
//            (length byte and bytes)
//   process step: 2 bytes of frame count (low 11 bits)
//   parameter step: index byte (signed), 4 bytes of float bits
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "formats/vst2/plugin_entry.h"
#include "fuzz/fuzz_host.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* input, size_t length) : data(input), size(length) {}
    bool has(size_t bytes) const { return size - at >= bytes; }
    // Past the end every byte reads as 0.
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint64_t raw(int bytes) {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= (uint64_t)byte() << (8 * i);
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr int kTextBytes = 256;
constexpr int kStructBytes = 4096;  // larger than any VST 2.4 structure a request passes
constexpr int kMaxFrames = 2047;

enum PointerKind {
    kStructure,  // a zeroed block of kStructBytes
    kTextOut,    // 256 zero bytes the plug-in writes a text into
    kTextIn,     // a terminated text from the input
    kRectOut,    // ERect**
    kParent,     // the editor's parent window: none, so the editor is headless
    kEvents,     // VstEvents*
    kChunkOut,   // void** for effGetChunk
    kChunkIn,    // the chunk's bytes, value = its length
};

PointerKind pointerKindOf(VstInt32 opcode) {
    switch (opcode) {
        case effSetProgramName:
        case effCanDo:
        case 27:  // effString2Parameter
            return kTextIn;
        case effGetProgramName:
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
        case 9:  // effGetVu (deprecated)
        case effGetProgramNameIndexed:
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString:
        case 70:  // effShellGetNextPlugin
            return kTextOut;
        case effEditGetRect:
            return kRectOut;
        case effEditOpen:
            return kParent;
        case effProcessEvents:
            return kEvents;
        case effGetChunk:
            return kChunkOut;
        case effSetChunk:
            return kChunkIn;
        default:
            return kStructure;
    }
}

// The longest text (without its terminator) a host's buffer holds for the
// request; 0 where the answer is no text of a fixed limit.
size_t textLimitOf(VstInt32 opcode) {
    switch (opcode) {
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            return kVstMaxParamStrLen - 1;
        case effGetProgramName:
        case effGetProgramNameIndexed:
            return kVstMaxProgNameLen - 1;
        case effGetEffectName:
            return kVstMaxEffectNameLen - 1;
        case effGetVendorString:
            return kVstMaxVendorStrLen - 1;
        case effGetProductString:
            return kVstMaxProductStrLen - 1;
        default:
            return 0;
    }
}

float optFrom(Reader& in) {
    static const float kOpts[8] = {0.0f,
                                   44100.0f,
                                   48000.0f,
                                   192000.0f,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(),
                                   -1.0f,
                                   1e30f};
    uint8_t s = in.byte();
    if (s < 8) return kOpts[s];
    if (!in.has(4)) return 0.0f;
    uint32_t bits = (uint32_t)in.raw(4);
    float opt;
    std::memcpy(&opt, &bits, sizeof opt);
    return opt;
}

// Heap blocks of exact sizes, kept until the request has returned.
struct Buffers {
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    uint8_t* block(size_t bytes) {
        blocks.push_back(std::make_unique<uint8_t[]>(bytes));  // zeroed
        return blocks.back().get();
    }
};

// A VstEvents list of count MIDI events from the input, in blocks of the
// exact sizes.
VstEvents* eventsFrom(Reader& in, Buffers& buffers) {
    int count = in.byte() % 33;
    if (!in.has((size_t)count * 4)) count = 0;
    // The pointer table runs past the two entries the declaration shows.
    uint8_t* block =
        buffers.block(offsetof(VstEvents, events) + sizeof(VstEvent*) * (size_t)(count + 1));
    auto* list = reinterpret_cast<VstEvents*>(block);
    auto** table = reinterpret_cast<VstEvent**>(block + offsetof(VstEvents, events));
    list->numEvents = count;
    for (int i = 0; i < count; ++i) {
        auto* e = reinterpret_cast<VstMidiEvent*>(buffers.block(sizeof(VstMidiEvent)));
        e->type = kVstMidiType;
        e->byteSize = (VstInt32)sizeof(VstMidiEvent);
        e->midiData[0] = (char)in.byte();
        e->midiData[1] = (char)in.byte();
        e->midiData[2] = (char)in.byte();
        e->deltaFrames = in.byte();
        table[i] = reinterpret_cast<VstEvent*>(e);
    }
    return list;
}

void process(AEffect* effect, int frames) {
    static std::vector<float> left(kMaxFrames), right(kMaxFrames);
    for (int j = 0; j < frames; ++j) {
        left[(size_t)j] = 0.5f * std::sin(0.05f * (float)j);
        right[(size_t)j] = -0.25f * std::sin(0.031f * (float)j);
    }
    float* channels[2] = {left.data(), right.data()};
    effect->processReplacing(effect, channels, channels, frames);
}

void dispatchStep(AEffect* effect, VstInt32 opcode, Reader& in) {
    if (!in.has(3)) return;
    uint8_t indexByte = in.byte();
    VstInt32 index = indexByte < 128 ? (VstInt32)indexByte - 16
                     : in.has(4)     ? (VstInt32)(uint32_t)in.raw(4)
                                     : 0;
    uint8_t valueByte = in.byte();
    VstIntPtr value = valueByte < 128 ? (VstIntPtr)valueByte - 16
                      : in.has(8)     ? (VstIntPtr)in.raw(8)
                                      : 0;
    float opt = optFrom(in);

    Buffers buffers;
    void* ptr = nullptr;
    ERect* rect = nullptr;
    void* chunk = nullptr;
    switch (pointerKindOf(opcode)) {
        case kStructure:
            ptr = buffers.block(kStructBytes);
            // Requests whose value is a structure pointer (speaker
            // arrangements) get one too.
            if (opcode == 42 || opcode == 69) value = (VstIntPtr)buffers.block(kStructBytes);
            break;
        case kTextOut:
            ptr = buffers.block(kTextBytes);
            break;
        case kTextIn: {
            char* text = reinterpret_cast<char*>(buffers.block(kTextBytes));
            size_t length = in.has(1) ? in.byte() : 0;
            for (size_t i = 0; i < length && i < kTextBytes - 1 && in.has(1); ++i)
                text[i] = (char)in.byte();
            ptr = text;
            break;
        }
        case kRectOut:
            ptr = &rect;
            break;
        case kParent:
            break;
        case kEvents:
            ptr = in.has(1) ? eventsFrom(in, buffers) : nullptr;
            break;
        case kChunkOut:
            ptr = &chunk;
            break;
        case kChunkIn: {
            size_t length = in.has(1) ? in.byte() : 0;
            if (!in.has(length)) length = 0;
            uint8_t* bytes = buffers.block(length + 1);
            for (size_t i = 0; i < length; ++i) bytes[i] = in.byte();
            ptr = bytes;
            value = (VstIntPtr)length;
            break;
        }
    }

    VstIntPtr answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);

    if (size_t limit = textLimitOf(opcode)) {
        const char* text = static_cast<const char*>(ptr);
        if (strnlen(text, kTextBytes) > limit) __builtin_trap();
    }
    if (opcode == effEditGetRect && answer != 0) {
        if (!rect || rect->right < rect->left || rect->bottom < rect->top) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AEffect* effect = pluginMain(fuzzHostCallback);
    if (!effect) __builtin_trap();

    Reader in(data, size);
    while (in.has(1)) {
        uint8_t op = in.byte();
        if (op < 240) {
            VstInt32 opcode = op % 81;
            // The instance would be gone: effClose is the last step only.
            if (opcode != effClose) dispatchStep(effect, opcode, in);
        } else if (op < 248) {
            if (!in.has(2)) break;
            process(effect, (int)(in.raw(2) & kMaxFrames));
        } else if (op < 252) {
            if (!in.has(5)) break;
            VstInt32 index = (int8_t)in.byte();
            uint32_t bits = (uint32_t)in.raw(4);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            effect->setParameter(effect, index, value);
            (void)effect->getParameter(effect, index);
        } else {
            if (!in.has(4)) break;
            VstInt32 opcode = (VstInt32)(uint32_t)in.raw(4);
            if (opcode != effClose) dispatchStep(effect, opcode, in);
        }
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
