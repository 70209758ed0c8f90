// A VST3 host is only ever given a normalized value in 0..1, and what it
// hands outside (NaN, infinities, values past either end) is read as the
// nearest limit before it is stored: through setParamNormalized, through a
// block's input changes, and in a state (whose non-finite values are
// stored as their limits, its finite ones exactly).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/engine_state.h"
#include "engine/parameter_table.h"
#include "formats/vst3/parameter_ids.h"
#include "tests/formats/vst3/face_instance.h"

using namespace vst3;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A host value and the host value it becomes.
struct Limited {
    double given;
    double read;
};
const Limited kHostValues[] = {
    {NAN, 0.0}, {kInf, 1.0}, {-kInf, 0.0}, {5.0, 1.0}, {1e300, 1.0}, {-3.0, 0.0}, {-1e-300, 0.0},
};

bool inUnit(double value) {
    return value >= 0.0 && value <= 1.0;
}

// Every point of the block's output changes lies in 0..1; answers how many.
int checkReported(HostParameterChanges& reported) {
    int points = 0;
    for (int32 q = 0; q < reported.getParameterCount(); ++q) {
        IParamValueQueue* queue = reported.getParameterData(q);
        for (int32 p = 0; p < queue->getPointCount(); ++p, ++points) {
            int32 offset = 0;
            ParamValue value = -1.0;
            EXPECT_EQ(queue->getPoint(p, offset, value), kResultOk);
            EXPECT_TRUE(inUnit(value)) << "parameter " << queue->getParameterId() << ": " << value;
        }
    }
    return points;
}

TEST(Vst3HostValues, ValuesFromTheHostAreLimitedBeforeTheyAreStored) {
    FaceInstance face;
    for (int id = 0; id < kParamCount; ++id) {
        for (const Limited& v : kHostValues) {
            SCOPED_TRACE(testing::Message() << "parameter " << id << " given " << v.given);
            // Away from the limit first, so that a value refused would show.
            ASSERT_EQ(face.controller->setParamNormalized((ParamID)id, 0.5), kResultOk);
            EXPECT_EQ(face.controller->setParamNormalized((ParamID)id, v.given), kResultOk);
            EXPECT_EQ(face.controller->getParamNormalized((ParamID)id), v.read);
            const float stored = face.engine().param(id);
            EXPECT_TRUE(inUnit(stored)) << stored;

            // The same value as a block's input change.
            face.controller->setParamNormalized((ParamID)id, 0.5);
            HostParameterChanges changes;
            changes.add((ParamID)id, 3, v.given);
            std::vector<float> left(64, 0.0f), right(64, 0.0f);
            face.processStereo(left, right, &changes);
            EXPECT_EQ(face.controller->getParamNormalized((ParamID)id), v.read);
            EXPECT_EQ(face.engine().param(id), stored);
            for (float sample : left) ASSERT_TRUE(std::isfinite(sample));
        }
    }
}

// A state holding every kind of value in every program (its checksum
// right) is taken; the host sees only values in 0..1; the non-finite values
// are stored as their limits and the finite ones as saved, so the next state
// saved holds no non-finite value and a new instance opens it alike.
TEST(Vst3HostValues, StateValuesOutsideTheRangeReachNoHost) {
    const float inf = std::numeric_limits<float>::infinity();
    const float kinds[] = {NAN, inf, -inf, 1e30f, -1e30f, 3.0f, 0.25f};
    const size_t kindCount = sizeof kinds / sizeof kinds[0];
    auto kindOf = [&](int program, int index) {
        return kinds[(size_t)(program + index) % kindCount];
    };
    auto storedAs = [](float value) {
        if (std::isnan(value)) return 0.0f;
        if (std::isinf(value)) return value > 0.0f ? 1.0f : 0.0f;
        return value;
    };

    Engine source;
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i) source.program(p).setValue(i, kindOf(p, i));
    source.selectProgram(4);
    MemoryStream state;
    state.bytes.resize(kEngineStateSize);
    ASSERT_EQ(encodeEngineState(source, state.bytes), kEngineStateSize);

    FaceInstance face;
    ASSERT_EQ(face.component->setState(&state), kResultOk);
    state.cursor = 0;
    ASSERT_EQ(face.controller->setComponentState(&state), kResultOk);
    EXPECT_EQ(face.engine().currentProgram(), 4);
    for (int p = 0; p < kProgramCount; ++p) {
        for (int i = 0; i < kParamCount; ++i) {
            const float expected = storedAs(kindOf(p, i));
            const float stored = face.engine().program(p).value(i);
            EXPECT_EQ(std::bit_cast<uint32_t>(stored), std::bit_cast<uint32_t>(expected))
                << "program " << p << " parameter " << i;
        }
    }
    for (int i = 0; i < kParamCount; ++i) {
        const ParamValue shown = face.controller->getParamNormalized((ParamID)i);
        EXPECT_TRUE(inUnit(shown)) << "parameter " << i << ": " << shown;
    }
    // The next block tells the host of every parameter, each in 0..1.
    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    face.processStereo(left, right);
    EXPECT_EQ(checkReported(face.reported), kParamCount + 1);
    for (float sample : left) ASSERT_TRUE(std::isfinite(sample));

    // Saved again and opened in a new instance: the same stored values.
    MemoryStream saved;
    ASSERT_EQ(face.component->getState(&saved), kResultOk);
    saved.cursor = 0;
    FaceInstance reopened;
    ASSERT_EQ(reopened.component->setState(&saved), kResultOk);
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(reopened.engine().program(p).value(i)),
                      std::bit_cast<uint32_t>(face.engine().program(p).value(i)));
}

// A value the engine holds outside 0..1 (a preset file's) is shown as the
// limit it plays as.
TEST(Vst3HostValues, EngineValuesOutsideTheRangeAreShownAsTheirLimits) {
    FaceInstance face;
    const struct {
        float stored;
        double shown;
    } cases[] = {{NAN, 0.0}, {1e30f, 1.0}, {-2.0f, 0.0}, {1.5f, 1.0}, {0.375f, 0.375}};
    for (const auto& c : cases) {
        face.engine().setParameter(kParamCutoff, c.stored);
        EXPECT_EQ(face.controller->getParamNormalized(kParamCutoff), c.shown) << c.stored;
    }
}

}  // namespace
