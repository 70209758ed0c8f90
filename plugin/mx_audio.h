// The effect instance: the one object a host drives from loading to
// unloading. It owns the program bank, the parameter values, the processing
// driver's buffers and control state, both channels' filter records and the
// distortion stage. Everything is allocated when it is built; nothing is
// allocated while audio runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/distortion.h"
#include "dsp/filter_state.h"
#include "plugin/midi_queue.h"
#include "plugin/parameter_table.h"
#include "plugin/program_record.h"
#include "vst/audio_effect.h"

constexpr VstInt32 kVornakUniqueId = fourCharCode('V', 'R', 'N', 'K');
constexpr int kMaxBlockFrames = 65536;  // what the dry buffers hold; longer blocks run in pieces
constexpr int kResponseSize = 512;      // the frequency-response display's FFT length
constexpr int kMaxResponseColumns = 185;  // columns whose two bins lie inside the computed ones

class MxAudio : public AudioEffectX {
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
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

    // What the host asks of the product.
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;

    // The editor's frequency-response curve (user-interface thread): the
    // current type at the smoothed cutoff and resonance, designed at 48000 Hz,
    // as count column heights in pixels (at most kMaxResponseColumns are
    // written). Allocates nothing.
    virtual void getResponse(int32_t* heights, int count);

    // The menu entry a 0..1 value selects: value × 99.999 truncated, limited
    // to 0..count − 1.
    static int menuIndex(float value, int count);

    // The processing driver's steps, called by processReplacing. The output
    // stretches already hold the noisy input when processSubBlock runs.
    void processSubBlock(float** outputs, int start, int count);
    void controlTick();
    // Applies the MIDI messages due before position (samples from the start
    // of the host's block); called at every control tick.
    void dispatchMidi(int position);

    // Audio thread, between blocks: queues the list's MIDI channel messages
    // for the control ticks. Other event types and null entries are skipped.
    // Answers 1.
    VstInt32 processEvents(VstEvents* events) override;
    // Stores one message; with the queue full it replaces entry 0.
    void queueMidiEvent(uint8_t status, int8_t data1, int8_t data2, int32_t deltaFrames);

    // The sample rate ticks and designs use: the host's rate, or 44100 while
    // the host's rate is not a finite value in 1000..10000000 Hz.
    float effectiveSampleRate() const;

    float param(int index) const { return params[index].load(std::memory_order_relaxed); }

    // The instance's state, in the order of its design. The editor reads
    // programs (names), params and the smoothed values; the preset codec
    // writes program records; the rest belongs to the audio thread.
    std::unique_ptr<ProgramRecord[]> programs;
    std::atomic<float> params[kParamCount];
    float tickCountdown;  // samples, fraction included, until the next control tick
    float dryLeft[kMaxBlockFrames];
    float dryRight[kMaxBlockFrames];
    FilterState leftState;
    FilterState rightState;
    int32_t lastTypeCode;
    std::atomic<float> smoothedCutoff;
    std::atomic<float> smoothedReso;
    float lastSampleRate;
    FilterKernel kernel;
    // The frequency-response display's work state.
    float responseBuffer[kResponseSize];
    int32_t responseHeights[kResponseSize];
    FilterState responseState;
    FilterKernel responseKernel;
    std::unique_ptr<Distortion> distortion;
    MidiQueue midiQueue;  // audio thread only

private:
    // Creates the editor, which registers itself through setEditor.
    void createEditor();
    // One piece of at most kMaxBlockFrames frames, handled as a block of its
    // own; offset is its first frame within the host's block.
    void processPiece(float** inputs, float** outputs, int offset, int count);
    void addNoise(float* left, float* right, int count);
    void mixWithDry(float* left, float* right, int count);

    // The stereo form of the kernel in force (null: none, the kernel runs per
    // channel) and the kernel it belongs to; looked up again whenever kernel
    // has changed, so whoever sets kernel gets it run.
    FilterKernel stereoKernelOwner = nullptr;
    FilterStereoKernel stereoKernel = nullptr;
};
