// Our declarations of the VST3 base interfaces Vornak uses: the basic
// types, result codes, interface identifiers, FUnknown, IPluginBase,
// IBStream and the plug-in factory with its class records. Written from
// the published interface documentation; only what Vornak uses.
//
// Binary contract: every interface is a class of pure virtual functions
// without a destructor, so its virtual table holds exactly the listed
// functions in the listed order after those of its base (the layout the
// Itanium ABI on Linux and the COM layout on Windows both give a single
// chain of bases). Windows calls them with the COM calling convention
// (__stdcall, which x86-64 treats as the one native convention). Records
// use natural alignment, which on 64-bit Linux and Windows equals the
// 8-byte packing hosts compile them with; the static_asserts pin sizes and
// offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace vst3 {

using int8 = int8_t;
using int16 = int16_t;
using int32 = int32_t;
using int64 = int64_t;
using uint16 = uint16_t;
using uint32 = uint32_t;
using uint64 = uint64_t;
using char8 = char;
using char16 = char16_t;
using tresult = int32_t;
using TBool = uint8_t;
using FIDString = const char8*;
using ParamID = uint32;
using ParamValue = double;
using String128 = char16[128];

// A 16-byte class or interface identifier, written as four 32-bit words.
using TUID = char[16];

// Results. Windows uses the COM values; other platforms small integers.
#ifdef _WIN32
constexpr tresult kNoInterface = (tresult)0x80004002L;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = (tresult)0x80070057L;
constexpr tresult kNotImplemented = (tresult)0x80004001L;
constexpr tresult kInternalError = (tresult)0x80004005L;
constexpr tresult kNotInitialized = (tresult)0x8000FFFFL;
constexpr tresult kOutOfMemory = (tresult)0x8007000EL;
#else
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// An identifier's 16 bytes from its four words. Windows keeps the COM GUID
// order (first word and the two halves of the second little-endian); other
// platforms write all four words big-endian.
struct Uid {
    char bytes[16];

    constexpr bool operator==(const Uid&) const = default;
};

constexpr Uid makeUid(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
    Uid uid{};
    auto put = [&uid](int at, uint32 word, int shift) {
        uid.bytes[at] = (char)(uint8_t)((word >> shift) & 0xFFu);
    };
#ifdef _WIN32
    put(0, w1, 0), put(1, w1, 8), put(2, w1, 16), put(3, w1, 24);
    put(4, w2, 16), put(5, w2, 24), put(6, w2, 0), put(7, w2, 8);
#else
    put(0, w1, 24), put(1, w1, 16), put(2, w1, 8), put(3, w1, 0);
    put(4, w2, 24), put(5, w2, 16), put(6, w2, 8), put(7, w2, 0);
#endif
    put(8, w3, 24), put(9, w3, 16), put(10, w3, 8), put(11, w3, 0);
    put(12, w4, 24), put(13, w4, 16), put(14, w4, 8), put(15, w4, 0);
    return uid;
}

// Whether 16 bytes at iid (from a host, any alignment) are uid.
inline bool sameUid(const void* iid, const Uid& uid) {
    return iid && std::memcmp(iid, uid.bytes, sizeof uid.bytes) == 0;
}

class FUnknown {
public:
    virtual tresult VST3_CALL queryInterface(const TUID iid, void** object) = 0;
    virtual uint32 VST3_CALL addRef() = 0;
    virtual uint32 VST3_CALL release() = 0;
};
constexpr Uid kFUnknownIid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

class IPluginBase : public FUnknown {
public:
    virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult VST3_CALL terminate() = 0;
};
constexpr Uid kIPluginBaseIid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

class IBStream : public FUnknown {
public:
    enum SeekMode : int32 { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };
    virtual tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult VST3_CALL seek(int64 position, int32 mode, int64* result) = 0;
    virtual tresult VST3_CALL tell(int64* position) = 0;
};
constexpr Uid kIBStreamIid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

// --- The factory.

struct PFactoryInfo {
    enum Flags : int32 { kNoFlags = 0, kClassesDiscardable = 1 << 0, kUnicode = 1 << 4 };
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, flags) == 448);

constexpr int32 kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, category) == 20);

struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);

struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char16 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, vendor) == 312);

// Component class flags.
constexpr uint32 kDistributable = 1 << 0;
constexpr uint32 kSimpleModeSupported = 1 << 1;

class IPluginFactory : public FUnknown {
public:
    virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 VST3_CALL countClasses() = 0;
    virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** object) = 0;
};
constexpr Uid kIPluginFactoryIid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;
};
constexpr Uid kIPluginFactory2Iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;
};
constexpr Uid kIPluginFactory3Iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

// The module's exported functions.
using GetPluginFactoryProc = IPluginFactory*(VST3_CALL*)();

}  // namespace vst3
