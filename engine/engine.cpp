#include "engine/engine.h"

#include <cmath>
#include <cstring>
#include <thread>

#include "dsp/filter_design.h"
#include "engine/factory_bank.h"

Engine::Engine()
    : programs(std::make_unique<ProgramRecord[]>(kProgramCount)),
      state(std::make_unique<DriverState>()),
      response(std::make_unique<ResponseCurve>()) {
    for (std::atomic<float>& value : params) value.store(0.0f, std::memory_order_relaxed);
    for (int p = 0; p < kProgramCount; ++p) {
        for (int i = 0; i < kParamCount; ++i)
            programs[(size_t)p].setValue(i, factoryBank[p].values[i]);
        programs[(size_t)p].name.set(factoryBank[p].name);
    }
    selectProgram(0);
    reset();
    resetResponseCurve(*response);
    state->distortion = std::make_unique<Distortion>();
}

Engine::~Engine() = default;

// One writer's visit to the bank: open answers whether the bank may be
// written (no replacement is under way); the visit ends with the object.
class Engine::BankWrite {
public:
    explicit BankWrite(Engine& engine) : writers(engine.bankWriters) {
        writers.fetch_add(1, std::memory_order_seq_cst);
        open = !engine.bankClosed.load(std::memory_order_seq_cst);
    }
    ~BankWrite() { writers.fetch_sub(1, std::memory_order_release); }
    BankWrite(const BankWrite&) = delete;
    BankWrite& operator=(const BankWrite&) = delete;

    bool open;

private:
    std::atomic<int32_t>& writers;
};

void Engine::setParameter(int index, float value) {
    if (index >= 0 && index < kParamCount) {
        BankWrite write(*this);
        if (write.open) {
            programs[(size_t)currentProgram()].setValue(index, value);
            params[index].store(value, std::memory_order_relaxed);
        } else {
            // Stored is what the replacement leaves, which it announces
            // again itself.
            value = param(index);
        }
    }
    if (listener) listener->parameterStored(index, value);
}

void Engine::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    {
        BankWrite write(*this);
        if (!write.open) return;
        storeProgram(program);
    }
    for (int i = 0; i < kParamCount; ++i) tellStored(i);
}

void Engine::storeProgram(int program) {
    current.store(program, std::memory_order_relaxed);
    // The values go from the selected record to params only: another
    // thread selecting another program at the same moment must not make
    // this one's values land in that program's record.
    const ProgramRecord& record = programs[(size_t)program];
    for (int i = 0; i < kParamCount; ++i)
        params[i].store(record.value(i), std::memory_order_relaxed);
}

void Engine::tellStored(int index) {
    if (listener) listener->parameterStored(index, param(index));
}

void Engine::closeBank() {
    bankClosed.store(true, std::memory_order_seq_cst);
    // A writer that came before the closing is at most a handful of stores
    // from leaving; one preempted there is waited for by yielding.
    while (bankWriters.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

void Engine::openBank() {
    bankClosed.store(false, std::memory_order_release);
}

void Engine::reset() {
    DriverState& s = *state;
    s.tickCountdown = 0.0f;  // the next block begins with a control tick
    s.kernel = passThroughKernel;
    std::memset(&s.leftState, 0, sizeof s.leftState);
    std::memset(&s.rightState, 0, sizeof s.rightState);
    s.smoothedCutoff.store(0.5f, std::memory_order_relaxed);
    s.smoothedReso.store(0.0f, std::memory_order_relaxed);
    s.lastTypeCode = -1;  // no table entry equals it, so the first tick designs
    s.lastSampleRate = 0.0f;
    std::memset(s.dryLeft, 0, sizeof s.dryLeft);
    std::memset(s.dryRight, 0, sizeof s.dryRight);
    if (s.distortion) s.distortion->reset();
}

void Engine::getResponse(int32_t* heights, int count) {
    computeResponse(*response, signalParam(kParamFiltType),
                    state->smoothedCutoff.load(std::memory_order_relaxed),
                    state->smoothedReso.load(std::memory_order_relaxed), heights, count);
}
