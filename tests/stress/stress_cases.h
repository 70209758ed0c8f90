// The stress settings: every filter type, every distortion type, both
// routings, cutoff, resonance and drive at 0, 0.5 and 1, sample rates from
// 22050 to 192000 Hz and block sizes from 1 to 70000 frames (beyond the
// largest block the driver holds at once), combined by a pairwise covering
// array, and the loop that runs one combination on full-scale noise for a
// second of audio.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/parameter_table.h"

namespace stress {

constexpr float kLevels3[] = {0.0f, 0.5f, 1.0f};
constexpr float kRoutings[] = {0.0f, 1.0f};  // distortion before, after the filter
constexpr float kSampleRates[] = {22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};
constexpr int kBlockSizes[] = {1, 7, 64, 512, 4096, 70000};

// Factor order of the covering array's rows.
enum Factor { kFilter, kDistortion, kRouting, kCutoff, kReso, kDrive, kRate, kBlock };
inline std::vector<int> factorLevels() {
    return {kFilterTypeCount, kDistortionTypeCount, 2, 3, 3, 3, 6, 6};
}

struct StressCase {
    int filterEntry;
    int distortionType;
    float routing, cutoff, reso, drive;
    float sampleRate;
    int blockSize;

    // Menu values as the editor stores them: entry k is (k + 0.5) / 100.
    float filterValue() const { return ((float)filterEntry + 0.5f) / 100.0f; }
    float distortionValue() const { return ((float)distortionType + 0.5f) / 100.0f; }

    // At least a second of audio and at least two blocks.
    long frames() const {
        long second = (long)sampleRate;
        long blocks = std::max(2L, (second + blockSize - 1) / blockSize);
        return blocks * blockSize;
    }

    std::string describe() const {
        return std::string(filterTypeNames[filterEntry]) + " / " +
               distortionTypeNames[distortionType] + (routing > 0.5f ? " after" : " before") +
               ", cutoff " + std::to_string(cutoff) + ", reso " + std::to_string(reso) +
               ", drive " + std::to_string(drive) + ", " + std::to_string((int)sampleRate) +
               " Hz, blocks of " + std::to_string(blockSize);
    }
};

// Every row of the covering array as settings; the same list every time.
std::vector<StressCase> stressCases();

// What a run saw: whether every output sample was finite and the largest
// magnitude among them.
struct StressOutcome {
    long firstNonFinite = -1;  // frame index, or -1
    float peak = 0.0f;
    long frames = 0;
};

// Full-scale white noise, different on each channel, the same for every run.
struct NoiseSource {
    uint32_t state = 0x1234567u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / 8388608.0f - 1.0f;  // -1 .. 1
    }
};

// Runs one case through effect, an object with
//   void configure(float sampleRate, int blockSize)
//   void setParameter(int index, float value)
//   void process(float** inputs, float** outputs, int frames)
// Odd blocks run in place (the output buffers passed as inputs too), even
// ones with separate buffers, as hosts do either.
template <class Effect>
StressOutcome runStressCase(const StressCase& c, Effect& effect) {
    effect.configure(c.sampleRate, c.blockSize);
    effect.setParameter(kParamFiltType, c.filterValue());
    effect.setParameter(kParamCutoff, c.cutoff);
    effect.setParameter(kParamReso, c.reso);
    effect.setParameter(kParamDistType, c.distortionValue());
    effect.setParameter(kParamDrive, c.drive);
    effect.setParameter(kParamDistRout, c.routing);
    effect.setParameter(kParamMix, 1.0f);
    effect.setParameter(kParamBypass, 0.0f);

    std::vector<float> inLeft((size_t)c.blockSize), inRight((size_t)c.blockSize);
    std::vector<float> outLeft((size_t)c.blockSize), outRight((size_t)c.blockSize);
    NoiseSource noise;
    StressOutcome outcome;
    outcome.frames = c.frames();
    for (long start = 0, block = 0; start < outcome.frames; start += c.blockSize, ++block) {
        for (int j = 0; j < c.blockSize; ++j) {
            inLeft[(size_t)j] = noise.next();
            inRight[(size_t)j] = noise.next();
        }
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        if (block % 2 == 1) {
            outLeft = inLeft;
            outRight = inRight;
            effect.process(outputs, outputs, c.blockSize);
        } else {
            effect.process(inputs, outputs, c.blockSize);
        }
        for (int j = 0; j < c.blockSize; ++j) {
            float m = std::max(std::fabs(outLeft[(size_t)j]), std::fabs(outRight[(size_t)j]));
            if (!std::isfinite(m)) {
                if (outcome.firstNonFinite < 0) outcome.firstNonFinite = start + j;
            } else if (m > outcome.peak) {
                outcome.peak = m;
            }
        }
    }
    return outcome;
}

}  // namespace stress
