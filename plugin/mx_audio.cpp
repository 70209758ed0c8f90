/*
 * Builds the effect instance and answers the host's questions about its identity and abilities.
 * The constructor fills the program bank, selects a program and creates the editor, then puts the
 * audio state where the first block's control tick will design the filter. The helpers at the end
 * turn stored values into menu entries and guard the sample rate used by ticks and designs.
 */
#include "plugin/mx_audio.h"

#include <cmath>
#include <cstring>

#include "dsp/fast_math.h"
#include "dsp/filter_design.h"
#include "plugin/factory_bank.h"
#include "plugin/text_copy.h"

#ifndef VORNAK_VENDOR
#define VORNAK_VENDOR "Vornak Audio"
#endif

namespace {

constexpr char kProductName[] = "Vornak";
constexpr VstInt32 kVendorVersion = 1000;

// The host features answered with 1; the comparison is exact.
constexpr const char* kCanDoYes[] = {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames"};

}  // namespace

MxAudio::MxAudio(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kProgramCount, kParamCount) {
    programs = std::make_unique<ProgramRecord[]>(kProgramCount);
    for (int p = 0; p < kProgramCount; ++p) {
        for (int i = 0; i < kParamCount; ++i) programs[p].setValue(i, factoryBank[p].values[i]);
        // Bytes 24..27 of the name field stay zero.
        std::memcpy(programs[p].name, factoryBank[p].name, kFactoryNameSize);
    }

    // Needs the bank filled above, so program 0 already holds its factory values when selected.
    setProgram(0);

    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kVornakUniqueId);

    createEditor();

    resume();

    // With a countdown of 0 no samples run before that tick. These assignments follow resume, so
    // they override anything it left in the same fields.
    tickCountdown = 0.0f;  // the first processed block begins with a control tick
    kernel = passThroughKernel;
    std::memset(&leftState, 0, sizeof leftState);
    std::memset(&rightState, 0, sizeof rightState);
    // Smoothing starts from mid-range: a cutoff parameter of 1.0 gives 0.02 × 1.0 + 0.98 × 0.5 =
    // 0.51 at the first tick.
    smoothedCutoff.store(0.5f, std::memory_order_relaxed);
    smoothedReso.store(0.0f, std::memory_order_relaxed);
    lastTypeCode = -1;  // no table entry equals it, so the first tick designs
    lastSampleRate = 0.0f;

    std::memset(dryLeft, 0, sizeof dryLeft);
    std::memset(dryRight, 0, sizeof dryRight);
    std::memset(responseBuffer, 0, sizeof responseBuffer);
    std::memset(responseHeights, 0, sizeof responseHeights);
    std::memset(&responseState, 0, sizeof responseState);
    responseKernel = passThroughKernel;

    // Sub-blocks and control ticks use this without a null check, so it must exist before audio
    // runs.
    distortion = std::make_unique<Distortion>();
}

MxAudio::~MxAudio() = default;

bool MxAudio::getEffectName(char* name) {
    copyTextLimited(name, kProductName, kVstMaxEffectNameLen - 1);
    return true;
}

bool MxAudio::getVendorString(char* text) {
    copyTextLimited(text, VORNAK_VENDOR, kVstMaxVendorStrLen - 1);
    return true;
}

bool MxAudio::getProductString(char* text) {
    copyTextLimited(text, kProductName, kVstMaxProductStrLen - 1);
    return true;
}

VstInt32 MxAudio::getVendorVersion() {
    return kVendorVersion;
}

VstInt32 MxAudio::canDo(char* text) {
    for (const char* feature : kCanDoYes)
        if (std::strcmp(text, feature) == 0) return 1;
    // In the VST 2 convention -1 is a definite no, where 0 would mean "don't know".
    return -1;
}

VstInt32 MxAudio::getPlugCategory() {
    return kPlugCategEffect;
}

int MxAudio::menuIndex(float value, int count) {
    // Entries are 1/100 apart, whatever count is: 0.035 gives 3.49, so entry 3. With 8 entries,
    // 0.5 gives 49 and is limited to 7.
    int index = truncToInt(value * 99.999f);
    if (index < 0) return 0;
    if (index > count - 1) return count - 1;
    return index;
}

float MxAudio::effectiveSampleRate() const {
    float rate = getSampleRate();
    // Also keeps the tick spacing at one sample or more and the design's
    // integer rate well inside its range.
    if (std::isfinite(rate) && rate >= 1000.0f && rate <= 10000000.0f) return rate;
    // A host rate of 0 lands here too, giving ticks 44.1 samples apart.
    return 44100.0f;
}
