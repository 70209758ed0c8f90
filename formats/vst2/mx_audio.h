// The VST 2.4 face of the effect: the one object a VST host drives from
// loading to unloading. It answers every dispatcher request as a VST 2.4
// host expects and hands the work to its Engine (engine/engine.h), which owns
// the program bank, the parameters, the processing driver and MIDI control.
// Everything is allocated when it is built; nothing is allocated while audio
// runs.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/preset_codec.h"
#include "formats/vst2/interface/audio_effect.h"

static_assert(kVornakUniqueId == fourCharCode('V', 'R', 'N', 'K'));

class MxAudio : public AudioEffectX, private EngineListener {
public:
    explicit MxAudio(audioMasterCallback audioMaster);
    ~MxAudio() override;

    // Audio thread: one host block, any length, input and output buffers
    // may be the same (in place) or overlap. An input that is not also
    // an output is only read.
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    // Parameters and programs. setParameter stores into params and the
    // current program and tells the editor; it may come from any thread.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void setProgram(VstInt32 program) override;
    VstInt32 getProgram() override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    void setSampleRate(float rate) override;

    // What the host asks of the product.
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;

    // Audio thread, between blocks: queues the list's MIDI channel messages
    // for the control ticks. Other event types and null entries are skipped.
    // Answers 1.
    VstInt32 processEvents(VstEvents* events) override;

    // Program record 0..99.
    ProgramRecord& program(int index) { return effectEngine.program(index); }
    // The engine behind the face, for the editor glue and for tests.
    Engine& engine() { return effectEngine; }

private:
    // The engine's news: a stored parameter goes to the editor, a MIDI
    // program change to the host's display.
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override;
    // Creates the editor, which registers itself through setEditor.
    void createEditor();

    Engine effectEngine;
};
