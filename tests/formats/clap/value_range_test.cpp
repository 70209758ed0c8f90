// A CLAP host only ever reads values inside each parameter's declared
// range, through get_value and through the plug-in's output events,
// whatever the engine stores: values a state brings (NaN, infinities, huge
// and out-of-range numbers), a MIDI data byte of 0x80 or above, a host's
// own non-finite or huge value events.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "formats/clap/clap_effect.h"
#include "tests/formats/clap/clap_test_host.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// What the engine may hold and no host may see.
const float kStrangeValues[] = {std::nanf(""), kInf, -kInf, 1e30f, -1e30f, 3.0f, -0.0078125f};

class ClapValueRange : public ClapPluginTest {
protected:
    clapface::ClapEffect& effect() { return *clapface::ClapEffect::from(plugin); }

    clap::ParamInfo info(clap::Id id) {
        clap::ParamInfo result{};
        EXPECT_TRUE(params->getInfo(plugin, id, &result));
        return result;
    }

    // Every parameter's get_value and every value event the plug-in
    // reported lie in the declared range.
    void expectEverythingInRange() {
        for (clap::Id id = 0; id < (clap::Id)kParamCount; ++id) {
            const clap::ParamInfo declared = info(id);
            const double shown = value(id);
            EXPECT_TRUE(shown >= declared.minValue && shown <= declared.maxValue)
                << "get_value of " << id << ": " << shown;
        }
        for (const auto& [id, reported] : reportedValues()) {
            const clap::ParamInfo declared = info(id);
            EXPECT_TRUE(reported >= declared.minValue && reported <= declared.maxValue)
                << "event for " << id << ": " << reported;
        }
    }

    std::vector<float> left = std::vector<float>(128, 0.25f);
    std::vector<float> right = std::vector<float>(128, -0.25f);
};

TEST_F(ClapValueRange, WhateverTheEngineStoresIsShownInRange) {
    for (float strange : kStrangeValues) {
        SCOPED_TRACE(strange);
        out.clear();
        // Stored from the main thread (as a preset file does): the news
        // goes out with the next flush.
        for (int i = 0; i < kParamCount; ++i) effect().engine().setParameter(i, strange);
        params->flush(plugin, nullptr, out.list());
        EXPECT_EQ(reportedValues().size(), (size_t)kParamCount);
        expectEverythingInRange();
    }
    // A value the signal path reads as a limit shows as that limit.
    effect().engine().setParameter(kParamCutoff, 1e30f);
    EXPECT_EQ(value(kParamCutoff), 1.0);
    effect().engine().setParameter(kParamCutoff, std::nanf(""));
    EXPECT_EQ(value(kParamCutoff), 0.0);
}

TEST_F(ClapValueRange, AStateOfStrangeValuesThenAProgramChangeShowInRange) {
    // A state whose current program and program 5 hold the strange values.
    Engine source;
    for (int i = 0; i < kParamCount; ++i) {
        const float strange = kStrangeValues[(size_t)i % std::size(kStrangeValues)];
        source.setParameter(i, strange);
        source.program(5).setValue(i, strange);
    }
    std::array<uint8_t, kEngineStateSize> bytes{};
    ASSERT_EQ(encodeEngineState(source, bytes), kEngineStateSize);
    size_t readAt = 0;
    struct Reader {
        std::array<uint8_t, kEngineStateSize>* bytes;
        size_t* readAt;
    } reader{&bytes, &readAt};
    const clap::InputStream stream{
        &reader, [](const clap::InputStream* s, void* data, uint64_t size) {
            auto& r = *static_cast<Reader*>(s->context);
            const size_t given = std::min<size_t>((size_t)size, r.bytes->size() - *r.readAt);
            std::memcpy(data, r.bytes->data() + *r.readAt, given);
            *r.readAt += given;
            return (int64_t)given;
        }};
    const auto* state =
        static_cast<const clap::PluginState*>(plugin->getExtension(plugin, clap::kExtState));
    ASSERT_TRUE(state->load(plugin, &stream));
    expectEverythingInRange();
    // The state's infinities and NaN were stored as the limits the signal
    // path plays them as; its finite values as saved.
    for (int i = 0; i < kParamCount; ++i) {
        SCOPED_TRACE(i);
        const float strange = kStrangeValues[(size_t)i % std::size(kStrangeValues)];
        const float stored = effect().engine().param(i);
        if (std::isfinite(strange))
            EXPECT_EQ(stored, strange);
        else
            EXPECT_EQ(stored, strange > 0.0f ? 1.0f : 0.0f);
    }

    // The program change reports program 5's values from the audio thread.
    startStreaming();
    ClapInputEvents events;
    events.addMidi(0, 0xC0, 5, 0);
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    EXPECT_GE(reportedValues().size(), (size_t)kParamCount);
    expectEverythingInRange();
    for (float sample : left) EXPECT_TRUE(std::isfinite(sample));
}

TEST_F(ClapValueRange, ControllerBytesOf0x80AndAboveAreReportedInRange) {
    startStreaming();
    // Controller 74 with 0xFF: the engine reads the byte as -1 and stores
    // Cutoff -1/128 (the face passes the bytes on as they come).
    ClapInputEvents events;
    events.addMidi(0, 0xB0, 74, 0xFF);
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    EXPECT_EQ(effect().engine().param(kParamCutoff), -0.0078125f);
    EXPECT_EQ(value(kParamCutoff), 0.0);
    ASSERT_FALSE(reportedValues().empty());
    EXPECT_EQ(reportedValues().back(), std::make_pair((clap::Id)kParamCutoff, 0.0));

    // Every controller that moves a parameter, with every high byte.
    const uint8_t controllers[] = {7, 11, 12, 13, 70, 71, 72, 73, 74, 75, 91};
    for (uint8_t controller : controllers) {
        out.clear();
        ClapInputEvents high;
        for (int data = 0x80; data <= 0xFF; data += 0x11)
            high.addMidi((uint32_t)(data - 0x80) / 0x11, 0xB0, controller, (uint8_t)data);
        ASSERT_EQ(processBlock(left, right, high), clap::kProcessContinue);
        SCOPED_TRACE((int)controller);
        expectEverythingInRange();
    }
}

TEST_F(ClapValueRange, HostValuesOutsideTheRangeAreStoredAsItsLimits) {
    const double huge = 1e300;
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        double sent;
        bool atMaximum;
    };
    const Row rows[] = {
        {infinity, true}, {huge, true}, {-infinity, false}, {-huge, false}, {std::nan(""), false}};
    startStreaming();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sent);
        for (bool throughFlush : {false, true}) {
            ClapInputEvents events;
            for (clap::Id id = 0; id < (clap::Id)kParamCount; ++id)
                events.addParamValue(0, id, row.sent);
            if (throughFlush)
                params->flush(plugin, events.list(), out.list());
            else
                ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
            for (clap::Id id = 0; id < (clap::Id)kParamCount; ++id) {
                const clap::ParamInfo declared = info(id);
                EXPECT_EQ(value(id), row.atMaximum ? declared.maxValue : declared.minValue) << id;
                EXPECT_TRUE(std::isfinite(effect().engine().param((int)id))) << id;
            }
        }
    }
    // The host knows its own values: none comes back.
    EXPECT_TRUE(reportedValues().empty());
}

}  // namespace
