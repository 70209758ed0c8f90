/*
 * Keeps the call record and the version answer in static storage, since the callback is a plain
 * function that ignores the effect passed to it. makeEffect resets both before construction, so
 * afterwards the record holds the constructor's own calls.
 */
#include "fake_host.h"

std::vector<HostCall> FakeHost::calls;
VstIntPtr FakeHost::versionAnswer = kVstVersion;

void FakeHost::reset() {
    calls.clear();
    versionAnswer = kVstVersion;
}

int FakeHost::count(VstInt32 opcode) {
    int n = 0;
    for (const HostCall& call : calls) n += call.opcode == opcode;
    return n;
}

VstIntPtr fakeHostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                           float opt) {
    FakeHost::calls.push_back({opcode, index, value, opt});
    return opcode == audioMasterVersion ? FakeHost::versionAnswer : 0;
}

std::unique_ptr<MxAudio> makeEffect() {
    FakeHost::reset();
    return std::make_unique<MxAudio>(fakeHostCallback);
}
