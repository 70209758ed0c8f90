// Our declarations of the VST3 processing interfaces: the component, the
// audio processor, the records of buses, set-up and process calls, and
// the parameter-change queues a host hands each process call.
#pragma once

#include "formats/vst3/interface/vst3_base.h"

namespace vst3 {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using SpeakerArrangement = uint64;
using Sample32 = float;
using Sample64 = double;

// The enums name the values, while the int32 aliases above are what records and calls carry, so a
// host's number outside the list is still representable and has to be checked.
enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

// An arrangement is a set of speaker bits, so its channel count is the number of bits set: kStereo
// is 1 | 2 = 3, two channels.
constexpr SpeakerArrangement kSpeakerL = 1 << 0;
constexpr SpeakerArrangement kSpeakerR = 1 << 1;
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// Three 4-byte fields and a 256-byte name put busType at 12 + 256 = 268, with no padding.
struct BusInfo {
    enum Flags : uint32 { kDefaultActive = 1 << 0 };
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, busType) == 268);

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};
static_assert(sizeof(RoutingInfo) == 12);

// The three int32 fields end at 12, and the double's alignment adds 4 bytes of padding to bring
// sampleRate to 16.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

struct AudioBusBuffers {
    int32 numChannels;
    // One bit per channel, bit 0 for the first; a set bit marks that channel's buffer as silent.
    uint64 silenceFlags;
    // Both members are the same pointer. symbolicSampleSize in the process call tells which sample
    // type it leads to.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);

// The changes of one parameter within one block, as points of sample offset and normalized value.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID VST3_CALL getParameterId() = 0;
    virtual int32 VST3_CALL getPointCount() = 0;
    virtual tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};
// The words must match the identifier hosts ask for exactly, or queryInterface will not recognise
// the interface.
constexpr Uid kIParamValueQueueIid = makeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

class IParameterChanges : public FUnknown {
public:
    virtual int32 VST3_CALL getParameterCount() = 0;
    // Takes a position in this block's list of changed parameters, not a ParamID; the queue itself
    // names its parameter.
    virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
    virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) = 0;
};
constexpr Uid kIParameterChangesIid = makeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

// Incomplete types are enough for this and ProcessContext, because ProcessData holds only pointers
// to them.
class IEventList;  // note events: Vornak reads none (MIDI control arrives through IMidiMapping)
struct ProcessContext;  // transport: Vornak reads none

// Five int32 fields end at 20 and are padded to 24; the seven pointers after them bring the size
// to 24 + 56 = 80. The order is fixed by the host's layout.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    // Can be 0 when a host calls only to deliver parameter changes.
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, processContext) == 72);

// The functions follow three from FUnknown and two from IPluginBase, so getControllerClassId is
// the sixth table entry. Reordering or inserting one would make hosts call the wrong function.
class IComponent : public IPluginBase {
public:
    virtual tresult VST3_CALL getControllerClassId(TUID classId) = 0;
    virtual tresult VST3_CALL setIoMode(IoMode mode) = 0;
    virtual int32 VST3_CALL getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                         BusInfo& bus) = 0;
    virtual tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                          TBool state) = 0;
    virtual tresult VST3_CALL setActive(TBool state) = 0;
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
};
constexpr Uid kIComponentIid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

// Derives from FUnknown directly, not from IComponent, so an object offering both has two separate
// tables and must return the matching base pointer for each identifier.
class IAudioProcessor : public FUnknown {
public:
    virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult VST3_CALL getBusArrangement(BusDirection dir, int32 index,
                                                SpeakerArrangement& arrangement) = 0;
    virtual tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 VST3_CALL getLatencySamples() = 0;
    // Hosts call this while the component is inactive, before setActive(true), which makes it the
    // place to learn the sample rate and largest block.
    virtual tresult VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult VST3_CALL process(ProcessData& data) = 0;
    // The number of samples that still sound after the input falls silent; 0 means no tail.
    virtual uint32 VST3_CALL getTailSamples() = 0;
};
constexpr Uid kIAudioProcessorIid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

// What of the transport a processor reads (flag bits); Vornak reads none.
class IProcessContextRequirements : public FUnknown {
public:
    virtual uint32 VST3_CALL getProcessContextRequirements() = 0;
};
constexpr Uid kIProcessContextRequirementsIid =
    makeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

// The category by which hosts recognise an audio processor among a factory's classes, so the
// spelling must stay exact. It fits the 32 bytes of a class record's category.
constexpr char kAudioEffectClass[] = "Audio Module Class";

}  // namespace vst3
