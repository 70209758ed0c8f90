// The control tick: filter type, smoothing, redesign and the distortion
// settings.
#include <cmath>
#include <limits>

#include "driver_fixture.h"
#include "engine/menu_values.h"

namespace {

using ControlTick = DriverTest;

constexpr float kFiltTypeLp30 = 0.015f;  // menu entry 1, "LP 30dB", code 0
constexpr int kUnusedWord = 60000;       // no family keeps anything this far in

void markRecords(MxAudio& fx) {
    fx.engine().driver().leftState.w[kUnusedWord] = 1.0f;
    fx.engine().driver().rightState.w[kUnusedWord] = 2.0f;
}

TEST_F(ControlTick, MenuIndexTruncatesAndLimits) {
    struct Case {
        float value;
        int index;
    };
    const Case cases[] = {{0.005f, 0},   {0.015f, 1},
                          {0.4650f, 46}, {0.455f, 45},
                          {0.47f, 46},   {1.0f, 46},
                          {-0.3f, 0},    {1e30f, 46},
                          {-1e30f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(menuIndex(c.value, 47), c.index) << c.value;
}

TEST_F(ControlTick, TheFirstTickDesignsBothRecords) {
    run(1, 1);
    EXPECT_EQ(fx->engine().driver().lastTypeCode, 255);
    EXPECT_EQ(fx->engine().driver().leftState.w[kWordTypeCode], 255.0f);
    EXPECT_EQ(fx->engine().driver().leftState.w[kWordSampleRate], 44100.0f);
    for (int w = 0; w < 10; ++w)
        EXPECT_EQ(fx->engine().driver().rightState.w[w], fx->engine().driver().leftState.w[w]) << w;
}

TEST_F(ControlTick, ATypeChangeClearsBothRecordsAMoveDoesNot) {
    run(100, 100);
    markRecords(*fx);
    fx->setParameter(kParamCutoff, 0.9f);
    fx->setParameter(kParamReso, 0.1f);
    fx->setSampleRate(48000.0f);
    run(500, 100);
    EXPECT_EQ(fx->engine().driver().leftState.w[kUnusedWord], 1.0f);
    EXPECT_EQ(fx->engine().driver().rightState.w[kUnusedWord], 2.0f);

    // Another entry with the same code: no clearing either.
    fx->setParameter(kParamFiltType, 0.009f);
    run(100, 100);
    EXPECT_EQ(fx->engine().driver().leftState.w[kUnusedWord], 1.0f);

    fx->setParameter(kParamFiltType, kFiltTypeLp30);
    run(100, 100);
    EXPECT_EQ(fx->engine().driver().leftState.w[kUnusedWord], 0.0f);
    EXPECT_EQ(fx->engine().driver().rightState.w[kUnusedWord], 0.0f);
    EXPECT_EQ(fx->engine().driver().lastTypeCode, 0);
    EXPECT_EQ(fx->engine().driver().leftState.w[kWordTypeCode], 0.0f);
    EXPECT_EQ(fx->engine().driver().rightState.w[kWordTypeCode], 0.0f);
}

TEST_F(ControlTick, SmoothingMovesTwoPercentPerTick) {
    fx->setParameter(kParamCutoff, 1.0f);
    fx->setParameter(kParamReso, 0.5f);
    run(1, 1);
    EXPECT_EQ(fx->engine().driver().smoothedCutoff.load(), 1.0f * 0.02f + 0.5f * 0.98f);
    EXPECT_EQ(fx->engine().driver().smoothedReso.load(), 0.5f * 0.02f + 0.0f * 0.98f);
    // Still moving while no samples reach a tick: no change.
    float cutoff = fx->engine().driver().smoothedCutoff.load();
    run(40, 40);
    EXPECT_EQ(fx->engine().driver().smoothedCutoff.load(), cutoff);
}

// Watches every tick through one-sample blocks: a tick raises the
// countdown, a design records the new cutoff in word 2 of the left record.
TEST_F(ControlTick, RedesignsUntilTheSmoothedValueIsWithinAThousandth) {
    fx->engine().driver().distortion = std::make_unique<Distortion>();
    fx->setParameter(kParamReso, 0.0f);
    fx->setParameter(kParamCutoff, 0.0f);
    fx->engine().driver().smoothedCutoff.store(0.0f);
    run(1, 1);  // the first tick designs at cutoff 0
    fx->setParameter(kParamCutoff, 1.0f);
    int ticks = 0;
    int lastDesignTick = 0;
    int designs = 0;
    for (int sample = 0; sample < 2000 * 45; ++sample) {
        float countdown = fx->engine().driver().tickCountdown;
        float designed = fx->engine().driver().leftState.w[kWordCutoff];
        run(1, 1);
        if (fx->engine().driver().tickCountdown < countdown) continue;
        ++ticks;
        if (fx->engine().driver().leftState.w[kWordCutoff] != designed) {
            ++designs;
            lastDesignTick = ticks;
            EXPECT_EQ(fx->engine().driver().leftState.w[kWordCutoff],
                      fx->engine().driver().smoothedCutoff.load());
            EXPECT_EQ(fx->engine().driver().rightState.w[kWordCutoff],
                      fx->engine().driver().smoothedCutoff.load());
        }
    }
    EXPECT_GE(ticks, 2000);
    // A design at every tick across the whole range until, at tick 342, the
    // smoothed value is within 0.001 of the target; none after that.
    EXPECT_EQ(designs, 341);
    EXPECT_EQ(lastDesignTick, 341);
    EXPECT_GT(1.0f - fx->engine().driver().leftState.w[kWordCutoff], 0.001f);
}

TEST_F(ControlTick, HandsDriveAndTheDistortionTypeToTheStage) {
    struct Case {
        float distType;
        int type;
        float drive;  // what the stage gets for a Drive of distType + 0.25
    };
    // value × 100 × 0.9999, truncated, taken as a signed 8-bit value; the
    // stage reads both values limited to 0..1, a NaN as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{0.015f, 1, 0.015f + 0.25f},
                          {0.5f, 49, 0.5f + 0.25f},
                          {0.0f, 0, 0.25f},
                          {0.085f, 8, 0.085f + 0.25f},
                          {0.025f, 2, 0.025f + 0.25f},
                          {-0.015f, 0, -0.015f + 0.25f},
                          {1.3f, 99, 1.0f},
                          {1e30f, 99, 1.0f},
                          {-2.0f, 0, 0.0f},
                          {nan, 0, 0.0f},
                          {INFINITY, 99, 1.0f}};
    for (const Case& c : cases) {
        fx->setParameter(kParamDistType, c.distType);
        fx->setParameter(kParamDrive, c.distType + 0.25f);
        run(45, 45);
        EXPECT_EQ(stage->type, c.type) << c.distType;
        EXPECT_EQ(stage->drive, c.drive) << c.distType;
        // Stored as given.
        if (std::isnan(c.distType))
            EXPECT_TRUE(std::isnan(fx->getParameter(kParamDistType)));
        else
            EXPECT_EQ(fx->getParameter(kParamDistType), c.distType);
    }
}

// Order of the stage and the kernel within a sub-block, recorded by both.
std::vector<char> order;
const FilterState* recordedLeft = nullptr;

void recordingKernel(float*, int, FilterState* state) {
    order.push_back(state == recordedLeft ? 'L' : 'R');
}

class OrderDistortion : public Distortion {
public:
    void process(float*, float*, int) override { order.push_back('D'); }
};

TEST_F(ControlTick, RoutingPlacesTheStageBeforeOrAfterTheFilter) {
    fx->engine().driver().distortion = std::make_unique<OrderDistortion>();
    run(45, 45);
    // Targets equal to the smoothed values: the next ticks do not redesign,
    // so the recording kernel stays in force.
    fx->setParameter(kParamCutoff, fx->engine().driver().smoothedCutoff.load());
    fx->setParameter(kParamReso, fx->engine().driver().smoothedReso.load());
    fx->engine().driver().kernel = recordingKernel;
    recordedLeft = &fx->engine().driver().leftState;

    struct Case {
        float routing;
        std::vector<char> order;
    };
    const Case cases[] = {{0.5f, {'D', 'L', 'R'}},
                          {0.0f, {'D', 'L', 'R'}},
                          {0.51f, {'L', 'R', 'D'}},
                          {1.0f, {'L', 'R', 'D'}},
                          {2.0f, {'L', 'R', 'D'}},
                          {-1.0f, {'D', 'L', 'R'}},
                          // Read as 0: before the filter.
                          {std::numeric_limits<float>::quiet_NaN(), {'D', 'L', 'R'}}};
    for (const Case& c : cases) {
        fx->setParameter(kParamDistRout, c.routing);
        fx->engine().driver().tickCountdown = 100.0f;  // no tick inside the block: one sub-block
        order.clear();
        run(10, 10);
        EXPECT_EQ(order, c.order) << "DistRout " << c.routing;
    }
    EXPECT_EQ(fx->engine().driver().kernel, &recordingKernel);
}

}  // namespace
