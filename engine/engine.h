// The effect itself, free of any plug-in format: the program bank, the
// parameter store, the processing driver (control-tick grid, smoothing, both
// channels' filter records, distortion, dry buffers, noise, mix), MIDI
// control and the editor's response curve. A format's face owns one Engine,
// translates its host's calls into these operations and hears of changes
// made from inside (MIDI) through an EngineListener.
//
// Everything is allocated when it is built; nothing is allocated while audio
// runs.
//
// Threads: process, queueMidiMessage and the driver's steps run on the audio
// thread. setParameter may come from any thread; selectProgram, the program
// records' names and getResponse belong to the user-interface thread, and a
// MIDI program change selects a program on the audio thread. Shared values
// are single floats (or integers) read and written whole; a state load
// replaces the bank as one step that those writers do not enter
// (replaceBank).
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/parameter_table.h"
#include "engine/processing_driver.h"
#include "engine/program_record.h"
#include "engine/response_curve.h"

// What the engine tells its owner.
class EngineListener {
public:
    // A parameter was stored (or, for an index outside the parameters,
    // nothing was): called after every setParameter, on the caller's thread.
    virtual void parameterStored(int index, float value) = 0;
    // A MIDI program change selected a program (audio thread).
    virtual void programChangedByMidi() = 0;

protected:
    ~EngineListener() = default;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Null: nobody is told.
    void setListener(EngineListener* newListener) { listener = newListener; }

    // --- Parameters and programs. The current program is live: every
    // parameter change is written both to the store and to the current
    // program's record.

    // Stores value for index 0..11 (any other index stores nothing), then
    // tells the listener of the index and the value now stored. While a bank
    // is being replaced (replaceBank) on another thread it stores nothing: the
    // change counts as made before the replacement, which overwrites it.
    void setParameter(int index, float value);
    // The stored value, or 0 for an index outside 0..11.
    float parameter(int index) const {
        return index >= 0 && index < kParamCount ? param(index) : 0.0f;
    }
    float param(int index) const { return params[index].load(std::memory_order_relaxed); }
    // A parameter as the signal path reads it: limited to 0..1, a NaN
    // counting as 0. Values outside come from hosts and preset files and
    // stay stored as given; limited, none of them can make the filters or
    // the distortion unstable or the mix non-finite.
    float signalParam(int index) const {
        const float value = param(index);
        return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
    }

    // Makes program 0..99 current and stores each of its values, telling
    // the listener of each; any other number is ignored. Whatever another
    // thread selects meanwhile, only params change, never a program record.
    // While a bank is being replaced on another thread it selects nothing
    // (as setParameter stores nothing).
    void selectProgram(int program);

    // Replaces the whole bank as one step: writeRecords() fills the program
    // records (through program()) and answers the program to make current,
    // which is then selected as selectProgram does. No parameter change or
    // program selection from another thread lands in between: those made
    // meanwhile store nothing, and any already under way finishes before
    // the first record is written. So the bank and params are afterwards
    // exactly what writeRecords left, whatever the audio thread did.
    //
    // The calling thread waits only for a change under way on another
    // thread: a few stores, no listener call; a writer never waits. Where
    // the audio thread itself replaces the bank (the LV2 face applies its
    // UI's state inside run), no other thread writes to that engine, so it
    // finds nothing under way. One replacement at a time (the thread that
    // loads states).
    template <class WriteRecords>
    void replaceBank(WriteRecords&& writeRecords) {
        closeBank();
        const int program = writeRecords();
        storeProgram(program >= 0 && program < kProgramCount ? program : 0);
        openBank();
        for (int i = 0; i < kParamCount; ++i) tellStored(i);
    }
    int currentProgram() const { return current.load(std::memory_order_relaxed); }
    // Program record 0..99.
    ProgramRecord& program(int index) { return programs[(size_t)index]; }
    const ProgramRecord& program(int index) const { return programs[(size_t)index]; }

    // --- Processing: prepare, reset, process.

    // The host's sample rate; any float is accepted (see effectiveSampleRate).
    void setSampleRate(float rate) { hostRate.store(rate, std::memory_order_relaxed); }
    float sampleRate() const { return hostRate.load(std::memory_order_relaxed); }
    // The sample rate ticks and designs use: the host's rate, or 44100 while
    // the host's rate is not a finite value in 1000..10000000 Hz. Inline:
    // every control tick asks for it three times.
    float effectiveSampleRate() const {
        float rate = sampleRate();
        // Also keeps the tick spacing at one sample or more and the design's
        // integer rate well inside its range.
        if (std::isfinite(rate) && rate >= 1000.0f && rate <= 10000000.0f) return rate;
        return 44100.0f;
    }

    // Returns the driver to its start: the next block begins with a control
    // tick that designs the filter afresh, every memory is clear, the
    // smoothed cutoff is 0.5 and the smoothed resonance 0. Parameters,
    // programs and pending MIDI messages are kept.
    void reset();

    // Audio thread: one block, any length; input and output buffers may be
    // the same (in place) or overlap. An input that is not also an output is
    // only read. Null buffers process nothing.
    void process(const float* const* inputs, float* const* outputs, int frames);

    // Audio thread, between blocks: one MIDI channel message for the control
    // ticks, frameOffset samples after the start of the next block. With the
    // queue full it replaces entry 0.
    void queueMidiMessage(uint8_t status, int8_t data1, int8_t data2, int32_t frameOffset);

    // --- The editor's frequency-response curve (user-interface thread): the
    // current type at the smoothed cutoff and resonance (computeResponse).
    void getResponse(int32_t* heights, int count);

    // --- The driver's steps, called by process; tests drive them directly.

    // The output stretches already hold the noisy input.
    void processSubBlock(float* const* outputs, int start, int count);
    void controlTick();
    // Applies the MIDI messages due before position (samples from the start
    // of the host's block); called at every control tick.
    void dispatchMidi(int position);

    // The driver's state (audio thread), for tests and diagnostics.
    DriverState& driver() { return *state; }
    const DriverState& driver() const { return *state; }

private:
    // One piece of at most kMaxBlockFrames frames, handled as a block of its
    // own; offset is its first frame within the host's block. Answers
    // whether MIDI messages may still be waiting in the queue.
    bool processPiece(const float* const* inputs, float* const* outputs, int offset, int count);
    void addNoise(float* left, float* right, int count);
    void mixWithDry(float* left, float* right, int count);

    // The fence of replaceBank. A writer (setParameter, selectProgram)
    // announces itself in bankWriters before it looks at bankClosed, and
    // the replacement closes the bank before it looks at bankWriters
    // (both sequentially consistent): either the writer sees the bank
    // closed and stores nothing, or the replacement sees the writer and
    // waits for it to finish. A writer's stores are relaxed, released by
    // its leaving; the replacement's wait acquires them, so its own writes
    // come after them.
    class BankWrite;
    void closeBank();
    void openBank();
    // current = program and params = that record's values; no listener.
    void storeProgram(int program);
    void tellStored(int index);

    std::unique_ptr<ProgramRecord[]> programs;
    std::atomic<float> params[kParamCount];
    std::atomic<int32_t> current{0};
    std::atomic<bool> bankClosed{false};
    std::atomic<int32_t> bankWriters{0};
    std::atomic<float> hostRate{44100.0f};
    std::unique_ptr<DriverState> state;
    std::unique_ptr<ResponseCurve> response;
    EngineListener* listener = nullptr;
};
