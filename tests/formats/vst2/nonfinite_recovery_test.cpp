// A NaN or an infinity in the input (or in a parameter) must not leave the
// effect producing NaN once the input is clean again: within a few control
// ticks every filter type and every distortion type is back to finite,
// bounded output, and the other channel never sees the bad value. Finite
// memory is left exactly as it was.
#include "engine/nonfinite_recovery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/filter_design.h"
#include "dsp/filter_types.h"
#include "fake_host.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float menuValue(int entry) {
    return ((float)entry + 0.5f) / 100.0f;
}

struct Settings {
    int filterEntry;
    int distortionEntry;
    float drive;
    float sampleRate;
    int blockSize;
    float routing = 0.0f;  // 0: distortion before the filter, 1: after
};

// Runs noise through a fresh instance, puts bad into the left input at one
// sample, then runs clean noise. Answers the first frame after which the
// left output stays finite and within ±limit; the right output must stay
// finite throughout.
class Injection {
public:
    explicit Injection(const Settings& s) : settings(s), fx(makeEffect()) {
        fx->setSampleRate(s.sampleRate);
        fx->setParameter(kParamFiltType, menuValue(s.filterEntry));
        fx->setParameter(kParamDistType, menuValue(s.distortionEntry));
        fx->setParameter(kParamDrive, s.drive);
        fx->setParameter(kParamCutoff, 0.5f);
        fx->setParameter(kParamReso, 0.7f);
        fx->setParameter(kParamMix, 1.0f);
        fx->setParameter(kParamDistRout, s.routing);
    }

    // frames of input, bad at frame injectAt; answers the frame after the
    // last left output sample that was non-finite or beyond limit (0: none).
    long run(long frames, long injectAt, float bad, float limit) {
        std::vector<float> left((size_t)settings.blockSize), right((size_t)settings.blockSize);
        long settledFrom = 0;
        for (long start = 0; start < frames; start += settings.blockSize) {
            int count = (int)std::min<long>(settings.blockSize, frames - start);
            for (int j = 0; j < count; ++j) {
                seed = seed * 1664525u + 1013904223u;
                left[(size_t)j] = 0.5f * ((float)(seed >> 8) / 16777216.0f - 0.5f);
                right[(size_t)j] = -left[(size_t)j];
                if (start + j == injectAt) left[(size_t)j] = bad;
            }
            float* channels[2] = {left.data(), right.data()};
            fx->processReplacing(channels, channels, count);
            for (int j = 0; j < count; ++j) {
                if (!(std::fabs(left[(size_t)j]) <= limit)) settledFrom = start + j + 1;
                if (!std::isfinite(right[(size_t)j])) rightWentBad = true;
            }
        }
        return settledFrom;
    }

    bool rightWentBad = false;

private:
    Settings settings;
    std::unique_ptr<MxAudio> fx;
    uint32_t seed = 12345;
};

struct BadCase {
    Settings settings;
    float bad;
};

std::string describe(const BadCase& c) {
    return std::string(c.settings.filterEntry >= 0 ? filterTypeNames[c.settings.filterEntry] : "") +
           " / " + distortionTypeNames[c.settings.distortionEntry] + " drive " +
           std::to_string(c.settings.drive) + " at " + std::to_string((int)c.settings.sampleRate) +
           " Hz, blocks of " + std::to_string(c.settings.blockSize) + ", bad " +
           std::to_string(c.bad);
}

// The bad sample lands a third of a second in; two ticks after it (or
// within allowance samples) the output must be clean. Ten is far above
// anything the types give for this half-amplitude noise, and well below
// the bit crusher's 1e17 from a NaN memory.
void expectRecovery(const BadCase& c, long allowance = 0) {
    Injection injection(c.settings);
    const long injectAt = (long)(c.settings.sampleRate / 3.0f) + 17;
    const long frames = injectAt + (long)(c.settings.sampleRate / 5.0f);
    long settled = injection.run(frames, injectAt, c.bad, 10.0f);
    const long twoTicks = 2 * ((long)(c.settings.sampleRate / 1000.0f) + 1) + c.settings.blockSize;
    EXPECT_LE(settled, injectAt + std::max(twoTicks, allowance)) << describe(c);
    EXPECT_FALSE(injection.rightWentBad) << describe(c);
}

TEST(NonFiniteRecovery, EveryFilterTypeRecoversWithinTwoTicks) {
    for (int entry = 0; entry < kFilterTypeCount; ++entry)
        for (float bad : {kNaN, kInf, -kInf})
            for (Settings s :
                 {Settings{entry, 0, 0.0f, 44100.0f, 64}, Settings{entry, 0, 0.0f, 192000.0f, 1},
                  Settings{entry, 0, 0.0f, 22050.0f, 4096}})
                expectRecovery({s, bad});
}

TEST(NonFiniteRecovery, EveryDistortionTypeRecoversWithinTwoTicks) {
    for (int type = 0; type < kDistortionTypeCount; ++type)
        for (float drive : {0.3f, 1.0f})
            for (float bad : {kNaN, kInf}) expectRecovery({{0, type, drive, 44100.0f, 100}, bad});
}

// Before a filter, the bit crusher turns its NaN memory into values near
// 1e17 for the rest of that tick: finite, so the filter is not reset but
// rings them out. After a filter, the filter's reset comes first.
TEST(NonFiniteRecovery, DistortionAndFilterTogetherRecover) {
    for (int type = 0; type < kDistortionTypeCount; ++type)
        for (int filterEntry : {1, 4, 37})  // "LP 30dB", "LP Moog", "Resonator"
            for (float routing : {0.0f, 1.0f})
                expectRecovery({{filterEntry, type, 1.0f, 44100.0f, 100, routing}, kNaN},
                               routing < 0.5f ? 44100 / 4 : 0);
}

TEST(NonFiniteRecovery, ParameterNaNDoesNotFreezeTheSmoothedCutoff) {
    auto fx = makeEffect();
    std::vector<float> left(441, 0.1f), right(441, 0.1f);
    float* channels[2] = {left.data(), right.data()};
    fx->setParameter(kParamCutoff, kNaN);
    fx->setParameter(kParamReso, kInf);
    fx->processReplacing(channels, channels, 441);
    fx->setParameter(kParamCutoff, 0.3f);
    fx->setParameter(kParamReso, 0.6f);
    // A second of glide from where the design was left (0 and 1).
    for (int block = 0; block < 100; ++block) fx->processReplacing(channels, channels, 441);
    EXPECT_NEAR(fx->engine().driver().smoothedCutoff.load(), 0.3f, 0.001f);
    EXPECT_NEAR(fx->engine().driver().smoothedReso.load(), 0.6f, 0.001f);
    EXPECT_NEAR(fx->engine().driver().leftState.w[kWordCutoff], 0.3f,
                0.002f);  // designs stop 0.001 short
    EXPECT_NEAR(fx->engine().driver().leftState.w[kWordResonance], 0.6f, 0.002f);
    for (float y : left) ASSERT_TRUE(std::isfinite(y));
}

// Finite memory is only read: after real audio through every type the
// check leaves both records and the distortion memory bit for bit as they
// were.
TEST(NonFiniteRecovery, FiniteMemoryIsLeftUntouched) {
    auto fx = makeEffect();
    auto before = std::make_unique<FilterState[]>(2);
    std::vector<float> left(300), right(300);
    for (int entry = 0; entry < kFilterTypeCount; ++entry) {
        fx->setParameter(kParamFiltType, menuValue(entry));
        fx->setParameter(kParamDistType, menuValue(entry % kDistortionTypeCount));
        for (int block = 0; block < 20; ++block) {
            for (int j = 0; j < 300; ++j) {
                left[(size_t)j] = std::sin(0.05f * (float)(block * 300 + j));
                right[(size_t)j] = 0.7f * left[(size_t)j];
            }
            float* channels[2] = {left.data(), right.data()};
            fx->processReplacing(channels, channels, 300);
        }
        before[0] = fx->engine().driver().leftState;
        before[1] = fx->engine().driver().rightState;
        float memory[2] = {fx->engine().driver().distortion->memory[0],
                           fx->engine().driver().distortion->memory[1]};
        float cutoff = fx->engine().driver().smoothedCutoff.load();
        recoverNonFiniteState(fx->engine());
        EXPECT_EQ(std::memcmp(&before[0], &fx->engine().driver().leftState, sizeof(FilterState)), 0)
            << entry;
        EXPECT_EQ(std::memcmp(&before[1], &fx->engine().driver().rightState, sizeof(FilterState)),
                  0)
            << entry;
        EXPECT_EQ(std::memcmp(memory, fx->engine().driver().distortion->memory, sizeof memory), 0)
            << entry;
        EXPECT_EQ(fx->engine().driver().smoothedCutoff.load(), cutoff);
    }
}

}  // namespace
