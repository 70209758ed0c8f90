// Lifetime, interfaces, buses and the saved state of the VST3 face.
#include "formats/vst3/vst3_effect.h"

#include <cstring>
#include <thread>
#include <vector>

#include "engine/engine_state.h"
#include "formats/vst3/plug_view.h"
#include "formats/vst3/vst3_strings.h"

using namespace vst3;

namespace {

// With 12 parameters this is 0xFFF, bits 0 to 11; the program takes the next bit, 0x1000.
constexpr uint32_t kAllParameters = (1u << kParamCount) - 1;
constexpr uint32_t kProgramBit = 1u << kParamCount;
// A state longer than this is no state of ours (today's is kEngineStateSize).
constexpr size_t kMaxStateSize = 1u << 20;

}  // namespace

Vst3Effect::Vst3Effect() {
    effectEngine.setListener(this);
}

// Private, so it runs only through release(). The listener is cleared first, so the engine no
// longer points at an object being torn down.
Vst3Effect::~Vst3Effect() {
    effectEngine.setListener(nullptr);
    if (handler) handler->release();
}

tresult VST3_CALL Vst3Effect::queryInterface(const TUID iid, void** object) {
    if (!object) return kInvalidArgument;
    *object = nullptr;
    // FUnknown and IPluginBase are bases of both the component and the controller side, so a
    // direct cast to them would be ambiguous. Going through IComponent settles it and gives one
    // FUnknown pointer per object, which COM-style callers may compare for identity.
    if (sameUid(iid, kFUnknownIid) || sameUid(iid, kIPluginBaseIid) || sameUid(iid, kIComponentIid))
        *object = static_cast<IComponent*>(this);
    else if (sameUid(iid, kIAudioProcessorIid))
        *object = static_cast<IAudioProcessor*>(this);
    else if (sameUid(iid, kIEditControllerIid))
        *object = static_cast<IEditController*>(this);
    else if (sameUid(iid, kIUnitInfoIid))
        *object = static_cast<IUnitInfo*>(this);
    else if (sameUid(iid, kIMidiMappingIid))
        *object = static_cast<IMidiMapping*>(this);
    else if (sameUid(iid, kIProcessContextRequirementsIid))
        *object = static_cast<IProcessContextRequirements*>(this);
    else
        return kNoInterface;
    // The caller owns this reference and must release it; an unknown id has already returned with
    // a null object and the count untouched.
    addRef();
    return kResultOk;
}

uint32 VST3_CALL Vst3Effect::addRef() {
    return (uint32)(references.fetch_add(1) + 1);
}

uint32 VST3_CALL Vst3Effect::release() {
    // The count starts at 1 for the creator. fetch_sub returns the value before the subtraction,
    // so the last release sees 1 and gets 0. The result sits in a local because no member may be
    // read after the delete.
    int32_t left = references.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return (uint32)left;
}

tresult VST3_CALL Vst3Effect::initialize(FUnknown*) {
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::terminate() {
    setComponentHandler(nullptr);
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getControllerClassId(TUID) {
    // The component is its own controller.
    return kNotImplemented;
}

tresult VST3_CALL Vst3Effect::setIoMode(IoMode) {
    return kResultOk;
}

int32 VST3_CALL Vst3Effect::getBusCount(MediaType type, BusDirection dir) {
    if (type == kAudio && (dir == kInput || dir == kOutput)) return 1;
    // The MIDI input only carries controllers (see getMidiControllerAssignment).
    if (type == kEvent && dir == kInput) return 1;
    return 0;
}

tresult VST3_CALL Vst3Effect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                         BusInfo& bus) {
    // getBusCount doubles as the check of type and direction: an event output counts 0 and is
    // refused.
    if (index != 0 || getBusCount(type, dir) == 0) return kInvalidArgument;
    bus.mediaType = type;
    bus.direction = dir;
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    if (type == kAudio) {
        bus.channelCount = 2;
        copyToString16(bus.name, 128, dir == kInput ? "Stereo In" : "Stereo Out");
    } else {
        bus.channelCount = 16;
        copyToString16(bus.name, 128, "MIDI In");
    }
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
    return kNotImplemented;
}

tresult VST3_CALL Vst3Effect::activateBus(MediaType type, BusDirection dir, int32 index, TBool) {
    return index == 0 && getBusCount(type, dir) != 0 ? kResultOk : kInvalidArgument;
}

tresult VST3_CALL Vst3Effect::setActive(TBool state) {
    // An activation with a new processing setup starts from silence
    // (nothing of the last playback rings on), as a CLAP activation, which
    // carries its setup, does; a newly built engine already is clear, so its
    // first blocks are the VST 2.4 build's. An activation with no new setup
    // goes on where the engine was, as the VST 2.4 face's resume does: hosts
    // that deactivate and activate around an export (Ardour) then render
    // what the VST 2.4 build renders. A second activation without a
    // deactivation changes nothing.
    const bool activate = state != 0;
    if (activate && !active && newSetup) effectEngine.reset();
    if (activate) newSetup = false;
    active = activate;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts) {
    // Any layout but one stereo input and one stereo output is declined and nothing is stored, so
    // getBusArrangement keeps answering kStereo.
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
    return inputs[0] == kStereo && outputs[0] == kStereo ? kResultTrue : kResultFalse;
}

tresult VST3_CALL Vst3Effect::getBusArrangement(BusDirection dir, int32 index,
                                                SpeakerArrangement& arrangement) {
    if (index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
    arrangement = kStereo;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult VST3_CALL Vst3Effect::setupProcessing(ProcessSetup& setup) {
    if (setup.symbolicSampleSize != kSample32) return kResultFalse;
    effectEngine.setSampleRate((float)setup.sampleRate);
    newSetup = true;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::setProcessing(TBool state) {
    processing = state != 0;
    return kResultOk;
}

// --- State: the engine's versioned state, the whole bank and the current
// program. The controller keeps nothing of its own.

tresult Vst3Effect::getComponentBlob(IBStream* state) {
    if (!state) return kInvalidArgument;
    uint8_t buffer[kEngineStateSize];
    size_t size = encodeEngineState(effectEngine, buffer);
    int32 written = 0;
    // A stream that takes only part of the bytes counts as a failure, even if write itself reports
    // success.
    if (state->write(buffer, (int32)size, &written) != kResultOk || written != (int32)size)
        return kResultFalse;
    return kResultOk;
}

tresult Vst3Effect::applyStateFrom(IBStream* state) {
    if (!state) return kInvalidArgument;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    while (bytes.size() < kMaxStateSize) {
        int32 got = 0;
        if (state->read(chunk, (int32)sizeof chunk, &got) != kResultOk || got <= 0) break;
        if (got > (int32)sizeof chunk) got = (int32)sizeof chunk;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (decodeEngineState(effectEngine, bytes.data(), bytes.size(), StateValues::finite) !=
        EngineStateResult::applied)
        return kResultFalse;
    unreported.fetch_or(kAllParameters | kProgramBit);
    return kResultOk;
}

tresult Vst3Effect::setComponentBlob(IBStream* state) {
    return applyStateFrom(state);
}

tresult VST3_CALL Vst3Effect::setComponentState(IBStream* state) {
    // The same engine: applying the state again leaves it as it is, and a
    // damaged one is refused here too.
    return applyStateFrom(state);
}

tresult Vst3Effect::setControllerBlob(IBStream* state) {
    return state ? kResultOk : kInvalidArgument;
}

tresult Vst3Effect::getControllerBlob(IBStream* state) {
    return state ? kResultOk : kInvalidArgument;
}

// --- News from the engine.

// Sequentially consistent: a teller that still read the old sink counted
// itself in before setViewListener's store, so setViewListener's wait
// sees it; one that counted itself in later reads the new sink.
template <typename Call>
void Vst3Effect::tellView(Call call) {
    viewTellers.fetch_add(1, std::memory_order_seq_cst);
    if (EngineListener* view = viewListener.load(std::memory_order_seq_cst)) call(*view);
    viewTellers.fetch_sub(1, std::memory_order_release);
}

void Vst3Effect::setViewListener(EngineListener* listener) {
    viewListener.store(listener, std::memory_order_seq_cst);
    // A teller inside only stores a control value and raises dirty flags:
    // the wait is a few instructions long.
    while (viewTellers.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

void Vst3Effect::parameterStored(int index, float) {
    if (insideBlock.load(std::memory_order_relaxed) && index >= 0 && index < kParamCount)
        unreported.fetch_or(1u << index, std::memory_order_relaxed);
    tellView([index](EngineListener& view) { view.parameterStored(index, 0.0f); });
}

void Vst3Effect::programChangedByMidi() {
    unreported.fetch_or(kProgramBit, std::memory_order_relaxed);
    tellView([](EngineListener& view) { view.programChangedByMidi(); });
}

void Vst3Effect::valuesChangedByEditor() {
    // Without a handler, before the host sets one or after it is cleared, the notice is dropped.
    if (handler) handler->restartComponent(kParamValuesChanged);
}

IPlugView* VST3_CALL Vst3Effect::createView(FIDString name) {
    if (!name || std::strcmp(name, kEditorViewName) != 0) return nullptr;
    // The caller takes over the new view, which works on this same object and its engine.
    return new PlugView(*this);
}
