/*
 * Bridges the host's C record of function pointers to C++ virtual methods. The constructor fills
 * cEffect and stores the instance in its object field; the free entry functions fetch it back from
 * there and call the matching method. For an effect derived from AudioEffectX, an opcode reaches
 * that class's dispatcher first, which answers its own set and passes the rest down to
 * AudioEffect::dispatcher, where an unknown one yields 0. Calls made here in the other direction
 * go through callHost, which hands the host the same record. effClose must be the last call, since
 * it deletes the instance.
 */
#include "formats/vst2/interface/audio_effect.h"

#include <cstring>

namespace {

VstIntPtr dispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                        float opt) {
    auto* effect = static_cast<AudioEffect*>(e->object);
    if (opcode == effClose) {
        // The instance dies inside its last call; nothing may touch it afterwards.
        effect->dispatcher(opcode, index, value, ptr, opt);
        // The virtual destructor takes the derived class down too. The record e points to is a
        // member of the instance, so it goes with it, and the answer has to be a constant.
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    static_cast<AudioEffect*>(e->object)->processReplacing(inputs, outputs, sampleFrames);
}

// The deprecated accumulating entry and double precision are not offered:
// a host calling them gets its buffers back untouched.
void processAccumulatingEntry(AEffect*, float**, float**, VstInt32) {}
void processDoubleEntry(AEffect*, double**, double**, VstInt32) {}

void setParameterEntry(AEffect* e, VstInt32 index, float value) {
    static_cast<AudioEffect*>(e->object)->setParameter(index, value);
}

float getParameterEntry(AEffect* e, VstInt32 index) {
    return static_cast<AudioEffect*>(e->object)->getParameter(index);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback host, VstInt32 programCount, VstInt32 paramCount)
    : audioMaster(host), numPrograms(programCount), numParams(paramCount) {
    // Fields not assigned below must read as zero or null to the host, and cEffect has no
    // initializer of its own.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processAccumulatingEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // Defaults only: a derived constructor replaces the channel counts and the ID through the
    // setters, as MxAudio does with 2 inputs and 2 outputs.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    // The flags steer the host to processReplacing. Chunk support is not announced, in line with
    // effGetChunk and effSetChunk answering 0; setEditor adds the editor flag later.
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // Stored as an AudioEffect pointer, the exact type the entry functions cast back to. A derived
    // pointer put here could differ in address under multiple inheritance, and the cast from void
    // would not correct it.
    cEffect.object = this;
    cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleEntry;
}

AudioEffect::~AudioEffect() {
    // By now the derived class's members are already destroyed. An editor that still reads them
    // has to be deleted earlier and detached with setEditor(nullptr), as ~MxAudio does; the delete
    // then meets null and does nothing.
    delete editor;
}

// Keeps the flag the host reads in step with the pointer. The previous editor is not deleted here,
// so a caller replacing or detaching one still has to dispose of it.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// The value goes to setParameter before the host is told, and it travels to the host in opt, not
// in value.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

bool AudioEffect::beginEdit(VstInt32 index) {
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(VstInt32 index) {
    return callHost(audioMasterEndEdit, index) != 0;
}

// Text opcodes with a null ptr are dropped here, so the overrides called from this switch may
// write to their buffer without checking it.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            return 1;
        // The upper check uses the full pointer width, before the cast: with 100 programs on a
        // 64-bit host, 4294967299 is refused instead of being cut down to 3. Other negative values
        // pass through, so -5 reaches setProgram as -5 and an override has to cope with it.
        case effSetProgram:
            // Values below the 32-bit range must not wrap onto a valid program.
            if (value < numPrograms) setProgram(value < INT32_MIN ? -1 : (VstInt32)value);
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (text) setProgramName(text);
            return 0;
        case effGetProgramName:
            if (text) getProgramName(text);
            return 0;
        case effGetParamLabel:
            if (text) getParameterLabel(index, text);
            return 0;
        case effGetParamDisplay:
            if (text) getParameterDisplay(index, text);
            return 0;
        case effGetParamName:
            if (text) getParameterName(index, text);
            return 0;
        case effSetSampleRate:
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            setBlockSize((VstInt32)value);
            return 0;
        // Any nonzero value switches processing on, and 0 switches it off.
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            if (!editor || !ptr) return 0;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        default:
            return 0;
    }
}

// Opcodes not listed here fall to the base class, so a case added to this switch hides the base's
// handling of the same opcode. The cases that simply return 0 give the same answer the base's
// default would.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effProcessEvents:
            return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            return text && string2parameter(index, text) ? 1 : 0;
        case effGetProgramNameIndexed:
            // The category arrives in value and the program number in index, hence the swapped
            // look of the arguments.
            return text && getProgramNameIndexed((VstInt32)value, index, text) ? 1 : 0;
        case effGetInputProperties:
        case effGetOutputProperties:
        case effGetParameterProperties:
            return 0;
        case effGetPlugCategory:
            return getPlugCategory();
        case effSetBypass:
            return 0;
        case effGetEffectName:
            return text && getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            return text && getVendorString(text) ? 1 : 0;
        case effGetProductString:
            return text && getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effCanDo:
            // The answer is passed on unchanged because it has three states: MxAudio gives 1 for a
            // listed feature and -1 for others, while 0 is the base class's neutral reply.
            return text ? canDo(text) : 0;
        case effGetTailSize:
            return getGetTailSize();
        case effGetVstVersion:
            return getVstVersion();
        case effEditKeyDown:
            return editor && editor->onKeyDown(index, (VstInt32)value, opt) ? 1 : 0;
        case effEditKeyUp:
            return editor && editor->onKeyUp(index, (VstInt32)value, opt) ? 1 : 0;
        case effSetEditKnobMode:
            return editor && editor->setKnobMode((VstInt32)value) ? 1 : 0;
        case effGetChunk:
        case effSetChunk:
        case effVendorSpecific:
        case effGetMidiProgramName:
        case effGetCurrentMidiProgram:
        case effGetMidiProgramCategory:
        case effHasMidiProgramsChanged:
        case effGetMidiKeyName:
        case effBeginSetProgram:
        case effEndSetProgram:
        case effStartProcess:
        case effStopProcess:
        case effSetProcessPrecision:
        case effGetNumMidiInputChannels:
        case effGetNumMidiOutputChannels:
            return 0;
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    // A local array, because canDo takes a non-const char pointer and a string literal cannot be
    // passed as one.
    char receiveMidi[] = "receiveVstMidiEvent";
    // Compared with 1 exactly: a refusal of -1 is nonzero and would otherwise count as a yes. An
    // override of resume that skips this version never sends the request.
    if (canDo(receiveMidi) == 1) wantEvents();
}

bool AudioEffectX::wantEvents(VstInt32 filter) {
    // The filter travels in value, with index left at 0.
    return callHost(audioMasterWantMidi, 0, filter) != 0;
}

bool AudioEffectX::updateDisplay() {
    return callHost(audioMasterUpdateDisplay) != 0;
}
