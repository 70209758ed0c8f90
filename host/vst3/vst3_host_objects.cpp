/*
 * Implements the objects a plug-in calls back into: queues of parameter points, a byte stream in
 * memory, a log of edit calls and the host's name. A block's changes enter through
 * HostParameterChanges::add, which finds or recycles the queue of a parameter and lets that queue
 * place the point by offset. The plug-in then reads them by index. The stream has one cursor
 * shared by reading and writing, so whoever writes must move it back before the bytes can be read.
 * The text helpers at the end convert between 16-bit and 8-bit strings and print class
 * identifiers.
 */
#include "host/vst3/vst3_host_objects.h"

#include <algorithm>
#include <cstdio>

using namespace vst3;

namespace {

// The shared queryInterface: each object answers to FUnknown and to its one own interface. A
// successful answer adds a reference that the caller has to release; a refusal sets the result to
// null.
template <typename Interface>
tresult answer(Interface* self, const Uid& own, const TUID iid, void** object) {
    if (!object) return kInvalidArgument;
    if (sameUid(iid, kFUnknownIid) || sameUid(iid, own)) {
        self->addRef();
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

}  // namespace

tresult VST3_CALL HostParamValueQueue::queryInterface(const TUID iid, void** object) {
    return answer(this, kIParamValueQueueIid, iid, object);
}

tresult VST3_CALL HostParamValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                ParamValue& value) {
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    sampleOffset = points[(size_t)index].offset;
    value = points[(size_t)index].value;
    return kResultOk;
}

tresult VST3_CALL HostParamValueQueue::addPoint(int32 sampleOffset, ParamValue value,
                                                int32& index) {
    // Points stay in offset order; one at an offset already there replaces it.
    auto at = std::find_if(points.begin(), points.end(),
                           [&](const Point& p) { return p.offset >= sampleOffset; });
    // The search stopped at the first offset not below the new one, so an equal offset can only be
    // here. With points at 0 and 32, adding 16 inserts at index 1, while adding 32 overwrites the
    // value at index 1.
    if (at != points.end() && at->offset == sampleOffset) {
        at->value = value;
    } else {
        // Inserting may move the storage, so the iterator is taken anew before the index is worked
        // out from it.
        at = points.insert(at, Point{sampleOffset, value});
    }
    index = (int32)(at - points.begin());
    return kResultOk;
}

tresult VST3_CALL HostParameterChanges::queryInterface(const TUID iid, void** object) {
    return answer(this, kIParameterChangesIid, iid, object);
}

IParamValueQueue* VST3_CALL HostParameterChanges::getParameterData(int32 index) {
    // Queues from used onwards are leftovers of earlier blocks and must not be seen.
    if (index < 0 || index >= used) return nullptr;
    return queues[(size_t)index].get();
}

// Returns the queue already in use for this id, so a parameter has at most one queue per block.
// Otherwise the next spare queue is taken. The vector holds pointers, so queues handed out earlier
// stay where they are when it grows.
IParamValueQueue* VST3_CALL HostParameterChanges::addParameterData(const ParamID& id,
                                                                   int32& index) {
    for (int32 i = 0; i < used; ++i) {
        if (queues[(size_t)i]->getParameterId() == id) {
            index = i;
            return queues[(size_t)i].get();
        }
    }
    if ((size_t)used == queues.size()) queues.push_back(std::make_unique<HostParamValueQueue>());
    // clear() only sets used to 0, so a recycled queue still holds its old id and points until
    // this call.
    queues[(size_t)used]->reset(id);
    index = used++;
    return queues[(size_t)index].get();
}

void HostParameterChanges::add(ParamID id, int32 offset, ParamValue value) {
    int32 queueIndex = 0, pointIndex = 0;
    addParameterData(id, queueIndex)->addPoint(offset, value, pointIndex);
}

tresult VST3_CALL MemoryStream::queryInterface(const TUID iid, void** object) {
    return answer(this, kIBStreamIid, iid, object);
}

tresult VST3_CALL MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
    // The inner min keeps the subtraction from wrapping when the cursor lies past the end. With 10
    // bytes and the cursor at 8, a request for 4 yields 2; a short read still returns kResultOk,
    // so callers must look at numBytesRead.
    size_t count = std::min((size_t)numBytes, bytes.size() - std::min(cursor, bytes.size()));
    if (count) std::memcpy(buffer, bytes.data() + cursor, count);
    cursor += count;
    if (numBytesRead) *numBytesRead = (int32)count;
    return kResultOk;
}

tresult VST3_CALL MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
    // Grows the stream only when the write reaches past its end; a gap left by seeking beyond the
    // end is filled with zeros.
    if (bytes.size() < cursor + (size_t)numBytes) bytes.resize(cursor + (size_t)numBytes);
    if (numBytes) std::memcpy(bytes.data() + cursor, buffer, (size_t)numBytes);
    cursor += (size_t)numBytes;
    if (numBytesWritten) *numBytesWritten = numBytes;
    return kResultOk;
}

tresult VST3_CALL MemoryStream::seek(int64 position, int32 mode, int64* result) {
    int64 base = mode == kSeekSet ? 0 : mode == kSeekCur ? (int64)cursor : (int64)bytes.size();
    // An unknown mode has been given the end as its base above, but is refused here before that
    // base is used.
    if (mode < kSeekSet || mode > kSeekEnd) return kInvalidArgument;
    int64 target = base + position;
    // A target before the start leaves the cursor unmoved; one past the end is accepted.
    if (target < 0) return kResultFalse;
    cursor = (size_t)target;
    if (result) *result = target;
    return kResultOk;
}

tresult VST3_CALL MemoryStream::tell(int64* position) {
    if (!position) return kInvalidArgument;
    *position = (int64)cursor;
    return kResultOk;
}

tresult VST3_CALL RecordingComponentHandler::queryInterface(const TUID iid, void** object) {
    return answer(this, kIComponentHandlerIid, iid, object);
}

tresult VST3_CALL RecordingComponentHandler::beginEdit(ParamID id) {
    calls.push_back("begin " + std::to_string(id));
    return kResultOk;
}

tresult VST3_CALL RecordingComponentHandler::performEdit(ParamID id, ParamValue value) {
    char text[64];
    std::snprintf(text, sizeof text, "perform %u %.9g", id, value);
    calls.push_back(text);
    return kResultOk;
}

tresult VST3_CALL RecordingComponentHandler::endEdit(ParamID id) {
    calls.push_back("end " + std::to_string(id));
    return kResultOk;
}

tresult VST3_CALL RecordingComponentHandler::restartComponent(int32 flags) {
    calls.push_back("restart " + std::to_string(flags));
    return kResultOk;
}

tresult VST3_CALL HostApplication::queryInterface(const TUID iid, void** object) {
    return answer(this, kIHostApplicationIid, iid, object);
}

tresult VST3_CALL HostApplication::getName(String128 text) {
    if (!text) return kInvalidArgument;
    string16FromAscii(text, 128, name);
    return kResultOk;
}

// Stops at the terminator or at capacity, whichever comes first, so an unterminated array is not
// overrun; null gives an empty string. For example, 0xE9 becomes the two bytes 0xC3 0xA9.
std::string utf8FromString16(const char16* text, size_t capacity) {
    std::string result;
    for (size_t i = 0; text && i < capacity && text[i]; ++i) {
        char16 c = text[i];
        if (c < 0x80) {
            result += (char)c;
        } else if (c < 0x800) {
            result += (char)(0xC0 | (c >> 6));
            result += (char)(0x80 | (c & 0x3F));
        } else {
            result += (char)(0xE0 | (c >> 12));
            result += (char)(0x80 | ((c >> 6) & 0x3F));
            result += (char)(0x80 | (c & 0x3F));
        }
    }
    return result;
}

void string16FromAscii(char16* target, size_t capacity, const std::string& text) {
    if (!target || capacity == 0) return;
    size_t i = 0;
    // One place is held back for the terminator, so longer text is cut. Going through unsigned
    // char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9.
    for (; i < text.size() && i + 1 < capacity; ++i) target[i] = (char16)(unsigned char)text[i];
    target[i] = 0;
}

std::string uidText(const char* bytes) {
    // makeUid's byte order, undone.
    auto byte = [bytes](int i) { return (uint32_t)(uint8_t)bytes[i]; };
#ifdef _WIN32
    // On Windows the first eight bytes are laid out as a GUID: one 32-bit and two 16-bit
    // little-endian fields. Bytes 4 to 7 of 34 12 78 56 therefore give 12345678.
    uint32_t w1 = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    uint32_t w2 = byte(6) | byte(7) << 8 | byte(4) << 16 | byte(5) << 24;
#else
    uint32_t w1 = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    uint32_t w2 = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
#endif
    uint32_t w3 = byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11);
    uint32_t w4 = byte(12) << 24 | byte(13) << 16 | byte(14) << 8 | byte(15);
    char text[40];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", w1, w2, w3, w4);
    return text;
}
