#include "engine/engine.h"

#include <cmath>
#include <cstring>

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

void Engine::setParameter(int index, float value) {
    if (index >= 0 && index < kParamCount) {
        programs[(size_t)currentProgram()].setValue(index, value);
        params[index].store(value, std::memory_order_relaxed);
    }
    if (listener) listener->parameterStored(index, value);
}

void Engine::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    current.store(program, std::memory_order_relaxed);
    // The values go from the selected record to params only: another
    // thread selecting another program at the same moment must not make
    // this one's values land in that program's record.
    const ProgramRecord& record = programs[(size_t)program];
    for (int i = 0; i < kParamCount; ++i) {
        const float value = record.value(i);
        params[i].store(value, std::memory_order_relaxed);
        if (listener) listener->parameterStored(i, value);
    }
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
