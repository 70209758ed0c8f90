/*
 * Drives one VST 2.4 instance and answers its calls. load opens the binary, runs its entry and
 * registers the returned record; after that the typed calls go out through dispatch or the
 * record's own function pointers. In the other direction vornakHostCallback finds the host for a
 * record and hands the call to receive, which takes the answer from the respond hook or from
 * builtInAnswer and appends the call to the recorded list under callsMutex. load does not send
 * effOpen, so callers do that themselves through open.
 */
#include "host/plugin_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/host_registry.h"

namespace {

// Text buffers handed to the plug-in. The interface's limits are 9 to 64
// bytes; like most hosts we give far more, so a plug-in that writes past its
// limit shows it in the returned text instead of corrupting memory.
constexpr size_t kTextBufferSize = 256;

// Longest text copied from a plug-in's pointer into a record.
constexpr size_t kRecordedTextLimit = 255;

// Stops at limit when no terminator turns up, so a plug-in's unterminated text is not read past
// that point. Null gives an empty string.
std::string boundedText(const char* text, size_t limit) {
    if (!text) return {};
    size_t length = 0;
    while (length < limit && text[length] != 0) ++length;
    return std::string(text, length);
}

// Cuts the text to capacity - 1 bytes so the terminator fits: capacity 64 leaves room for 63.
void writeText(void* ptr, const std::string& text, size_t capacity) {
    if (!ptr || capacity == 0) return;
    size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(ptr, text.data(), length);
    static_cast<char*>(ptr)[length] = 0;
}

}  // namespace

extern "C" VstIntPtr vornakHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt) {
    PluginHost* host = findHostFor(effect);
    if (!host) {
        countUnattributedHostCall();
        // A plug-in asking for the version outside any known instance still
        // deserves a VST answer.
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }
    return host->receive(effect, opcode, index, value, ptr, opt);
}

PluginHost::PluginHost(HostOptions options) : hostOptions(std::move(options)) {}

PluginHost::~PluginHost() {
    release();
}

void PluginHost::release() {
    // effClose runs code inside the binary, so the instance is closed before the library is let
    // go.
    if (aeffect) close();
    library.reset();
}

bool PluginHost::load(const std::string& path) {
    release();
    lastError.clear();
    library = PluginLibrary::open(path, hostOptions.entryName, lastError);
    if (!library) return false;

    AEffect* created;
    {
        // The entry may call back before its record exists here to be registered. The scope marks
        // this host as the one loading, for just as long as the entry runs.
        LoadingScope scope(this);
        created = library->entry()(vornakHostCallback);
    }
    if (!created) {
        // The message takes the entry name from the library, so it is built before the reset.
        lastError = "'" + path + "': " + library->entryName() + " returned no effect";
        library.reset();
        return false;
    }
    if (created->magic != kEffectMagic) {
        lastError = "'" + path + "': " + library->entryName() +
                    " returned a record whose magic is not 'VstP'";
        // Not ours to close: a record of unknown shape is not called into.
        library.reset();
        return false;
    }
    aeffect = created;
    // From here on the callback can find this host by the record; close undoes it.
    registerEffect(aeffect, this);
    return true;
}

std::string PluginHost::entryName() const {
    return library ? library->entryName() : std::string();
}

std::vector<HostCall> PluginHost::calls() const {
    std::lock_guard<std::mutex> lock(callsMutex);
    return recorded;
}

std::vector<HostCall> PluginHost::callsWith(VstInt32 opcode) const {
    std::lock_guard<std::mutex> lock(callsMutex);
    std::vector<HostCall> matching;
    for (const HostCall& call : recorded)
        if (call.opcode == opcode) matching.push_back(call);
    return matching;
}

void PluginHost::clearCalls() {
    std::lock_guard<std::mutex> lock(callsMutex);
    recorded.clear();
}

VstIntPtr PluginHost::receive(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt) {
    HostCall call;
    call.opcode = opcode;
    call.index = index;
    call.value = value;
    call.opt = opt;
    call.effectWasNull = effect == nullptr;
    call.hadPointer = ptr != nullptr;
    // For other opcodes the pointer may hold something that is not text, so it is noted as present
    // or absent but not read.
    if (opcode == audioMasterCanDo) call.text = boundedText((const char*)ptr, kRecordedTextLimit);

    std::optional<VstIntPtr> answer;
    // The hook gets the raw pointer and can fill the buffer itself. Any answer it gives, even 0,
    // turns off both the built-in answer and the text below.
    if (hostOptions.respond) answer = hostOptions.respond(call, ptr);
    call.answer = answer ? *answer : builtInAnswer(call, ptr);

    if (!answer) {
        // Text answers are written only when the host answers on its own.
        if (opcode == audioMasterGetVendorString) writeText(ptr, hostOptions.vendorString, 64);
        if (opcode == audioMasterGetProductString) writeText(ptr, hostOptions.productString, 64);
    }

    // Locked only now, so a respond hook may call calls() without deadlocking. It will not find
    // the current call there yet.
    std::lock_guard<std::mutex> lock(callsMutex);
    recorded.push_back(call);
    return call.answer;
}

VstIntPtr PluginHost::builtInAnswer(const HostCall& call, void* ptr) const {
    switch (call.opcode) {
        case audioMasterVersion:
            return hostOptions.hostVersion;
        case audioMasterCurrentId:
            // During the entry aeffect is still null, so a plug-in asking then gets 0.
            return aeffect ? aeffect->uniqueID : 0;
        case audioMasterGetSampleRate:
            // The fraction is dropped: 44100.5 is answered as 44100.
            return (VstIntPtr)sampleRate.load(std::memory_order_relaxed);
        case audioMasterGetBlockSize:
            return blockSize.load(std::memory_order_relaxed);
        case audioMasterGetVendorString:
        case audioMasterGetProductString:
            return ptr ? 1 : 0;
        case audioMasterGetVendorVersion:
            return hostOptions.vendorVersion;
        case audioMasterCanDo:
            // The match is exact, including case.
            for (const std::string& text : hostOptions.canDo)
                if (text == call.text) return 1;
            return 0;
        default:
            return 0;
    }
}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
    if (!aeffect || !aeffect->dispatcher) return 0;
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::open() {
    return dispatch(effOpen);
}

VstIntPtr PluginHost::close() {
    if (!aeffect) return 0;
    // The record stays set and registered until effClose returns, so calls the plug-in makes while
    // closing still reach this host.
    VstIntPtr answer = dispatch(effClose);
    unregisterEffect(aeffect);
    aeffect = nullptr;
    return answer;
}

VstIntPtr PluginHost::setSampleRate(float rate) {
    // Stored before the dispatch, so a plug-in that asks for the rate while handling
    // effSetSampleRate gets the new one. setBlockSize keeps the same order.
    sampleRate.store(rate, std::memory_order_relaxed);
    return dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

VstIntPtr PluginHost::setBlockSize(VstInt32 frames) {
    blockSize.store(frames, std::memory_order_relaxed);
    return dispatch(effSetBlockSize, 0, frames);
}

VstIntPtr PluginHost::mainsChanged(bool on) {
    return dispatch(effMainsChanged, 0, on ? 1 : 0);
}

VstIntPtr PluginHost::setProgram(VstInt32 program) {
    return dispatch(effSetProgram, 0, program);
}

VstInt32 PluginHost::getProgram() {
    return (VstInt32)dispatch(effGetProgram);
}

VstIntPtr PluginHost::setProgramName(std::string_view name) {
    char buffer[kTextBufferSize] = {};
    // At most 255 bytes are copied into the zeroed buffer, so the last byte stays a terminator; a
    // name of 300 bytes loses 45.
    std::memcpy(buffer, name.data(), std::min(name.size(), kTextBufferSize - 1));
    return dispatch(effSetProgramName, 0, 0, buffer);
}

std::string PluginHost::textCall(VstInt32 opcode, VstInt32 index, VstIntPtr* answer,
                                 VstIntPtr value) {
    char buffer[kTextBufferSize] = {};
    VstIntPtr result = dispatch(opcode, index, value, buffer);
    if (answer) *answer = result;
    // The limit holds even if the plug-in fills all 256 bytes and leaves no terminator.
    return boundedText(buffer, kTextBufferSize - 1);
}

std::optional<std::string> PluginHost::optionalText(VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value) {
    VstIntPtr answer = 0;
    std::string text = textCall(opcode, index, &answer, value);
    // The answer decides, not the buffer: text written along with answer 0 is dropped, and a
    // non-zero answer with nothing written gives an empty string.
    if (answer == 0) return std::nullopt;
    return text;
}

std::string PluginHost::getProgramName() {
    return textCall(effGetProgramName, 0);
}

std::optional<std::string> PluginHost::getProgramNameIndexed(VstInt32 program, VstInt32 category) {
    return optionalText(effGetProgramNameIndexed, program, category);
}

std::string PluginHost::getParameterName(VstInt32 index) {
    return textCall(effGetParamName, index);
}

std::string PluginHost::getParameterLabel(VstInt32 index) {
    return textCall(effGetParamLabel, index);
}

std::string PluginHost::getParameterDisplay(VstInt32 index) {
    return textCall(effGetParamDisplay, index);
}

bool PluginHost::canBeAutomated(VstInt32 index) {
    // Only 1 counts as yes; any other non-zero answer gives false.
    return dispatch(effCanBeAutomated, index) == 1;
}

void PluginHost::setParameter(VstInt32 index, float value) {
    if (aeffect && aeffect->setParameter) aeffect->setParameter(aeffect, index, value);
}

float PluginHost::getParameter(VstInt32 index) {
    if (!aeffect || !aeffect->getParameter) return 0;
    return aeffect->getParameter(aeffect, index);
}

VstIntPtr PluginHost::canDo(std::string_view text) {
    // A string_view need not end in a zero byte, so the plug-in gets a terminated copy that lives
    // until the call returns.
    std::string terminated(text);
    return dispatch(effCanDo, 0, 0, terminated.data());
}

std::optional<std::string> PluginHost::getEffectName() {
    return optionalText(effGetEffectName);
}

std::optional<std::string> PluginHost::getVendorString() {
    return optionalText(effGetVendorString);
}

std::optional<std::string> PluginHost::getProductString() {
    return optionalText(effGetProductString);
}

VstInt32 PluginHost::getVendorVersion() {
    return (VstInt32)dispatch(effGetVendorVersion);
}

VstInt32 PluginHost::getPlugCategory() {
    return (VstInt32)dispatch(effGetPlugCategory);
}

VstInt32 PluginHost::getTailSize() {
    return (VstInt32)dispatch(effGetTailSize);
}

VstInt32 PluginHost::getVstVersion() {
    return (VstInt32)dispatch(effGetVstVersion);
}

std::optional<ERect> PluginHost::editGetRect() {
    ERect* rect = nullptr;
    VstIntPtr answer = dispatch(effEditGetRect, 0, 0, &rect);
    if (answer == 0 || !rect) return std::nullopt;
    // The rectangle belongs to the plug-in, so it is returned by value rather than as a pointer.
    return *rect;
}

bool PluginHost::editOpen(void* parent) {
    return dispatch(effEditOpen, 0, 0, parent) != 0;
}

VstIntPtr PluginHost::editClose() {
    return dispatch(effEditClose);
}

VstIntPtr PluginHost::editIdle() {
    return dispatch(effEditIdle);
}

VstIntPtr PluginHost::processEvents(MidiEventList& events) {
    // The pointers passed on lead into the list's own storage, so the list must stay unchanged
    // while the plug-in uses them.
    return processEvents(events.events());
}

VstIntPtr PluginHost::processEvents(VstEvents* events) {
    return dispatch(effProcessEvents, 0, 0, events);
}

bool PluginHost::canProcess(const AudioBuffers& buffers, VstInt32 frames,
                            int outputsAsInputs) const {
    if (!aeffect || !aeffect->processReplacing) return false;
    // Zero frames is accepted and reaches the plug-in as an empty block.
    if (frames < 0 || frames > buffers.frames()) return false;
    if (buffers.numOutputs() < aeffect->numOutputs) return false;
    // In place, the output buffers also serve as inputs and must cover both counts: a plug-in with
    // 2 inputs and 1 output needs two output channels here.
    int inputChannels = outputsAsInputs ? buffers.numOutputs() : buffers.numInputs();
    return inputChannels >= aeffect->numInputs;
}

bool PluginHost::processReplacing(AudioBuffers& buffers, VstInt32 frames) {
    if (!canProcess(buffers, frames, 0)) return false;
    aeffect->processReplacing(aeffect, buffers.inputPointers(), buffers.outputPointers(), frames);
    return true;
}

bool PluginHost::processReplacingInPlace(AudioBuffers& buffers, VstInt32 frames) {
    if (!canProcess(buffers, frames, 1)) return false;
    // The copy comes first because the plug-in reads its input from the same buffers it then
    // overwrites.
    buffers.copyInputsToOutputs();
    aeffect->processReplacing(aeffect, buffers.outputPointers(), buffers.outputPointers(), frames);
    return true;
}
