// Every row of the stress covering array through an effect instance in this
// process: full-scale noise in, and every output sample must be finite.
// The work per case is fixed (a second of audio, at least two blocks), so the run's length is
// bounded by the case count; the test command's timeout catches a hang.
#include <gtest/gtest.h>

#include <memory>

#include "formats/vst2/mx_audio.h"
#include "stress_cases.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// A fresh instance per case, driven through its own operations.
class DirectEffect {
public:
    DirectEffect() : fx(std::make_unique<MxAudio>(hostCallback)) {}
    void configure(float sampleRate, int blockSize) {
        fx->setSampleRate(sampleRate);
        fx->setBlockSize(blockSize);
        fx->resume();
    }
    void setParameter(int index, float value) { fx->setParameter(index, value); }
    void process(float** inputs, float** outputs, int frames) {
        fx->processReplacing(inputs, outputs, frames);
    }

private:
    std::unique_ptr<MxAudio> fx;
};

TEST(StressDirect, EveryCaseGivesFiniteOutput) {
    const auto cases = stress::stressCases();
    long frames = 0;
    float peak = 0.0f;
    int failures = 0;
    for (const stress::StressCase& c : cases) {
        DirectEffect effect;
        stress::StressOutcome outcome = stress::runStressCase(c, effect);
        frames += outcome.frames;
        peak = std::max(peak, outcome.peak);
        if (outcome.firstNonFinite >= 0 && ++failures <= 20)
            ADD_FAILURE() << c.describe() << ": non-finite output from frame "
                          << outcome.firstNonFinite;
    }
    EXPECT_EQ(failures, 0);
    std::printf("stress (in process): %zu cases, %ld frames, largest output %g\n", cases.size(),
                frames, (double)peak);
}

}  // namespace
