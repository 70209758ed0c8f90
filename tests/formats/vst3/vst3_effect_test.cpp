// The VST3 face seen as a host sees it, through the factory and the
// interfaces: texts, programs, MIDI assignment, state, bypass and
// parameter changes inside a block, the editor view's content scale.
#include "formats/vst3/vst3_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/random.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/midi_control.h"
#include "formats/vst3/interface/vst3_view.h"
#include "formats/vst3/parameter_ids.h"
#include "formats/vst3/plugin_factory.h"
#include "host/vst3/vst3_host_objects.h"

using namespace vst3;

namespace {

class Vst3Face : public testing::Test {
protected:
    void SetUp() override {
        Uid cid = vornakClassId();
        void* object = nullptr;
        ASSERT_EQ(vornakFactory()->createInstance(cid.bytes, kIComponentIid.bytes, &object),
                  kResultOk);
        component = static_cast<IComponent*>(object);
        ASSERT_EQ(component->initialize(nullptr), kResultOk);
        ASSERT_EQ(component->queryInterface(kIAudioProcessorIid.bytes, &object), kResultOk);
        processor = static_cast<IAudioProcessor*>(object);
        ASSERT_EQ(component->queryInterface(kIEditControllerIid.bytes, &object), kResultOk);
        controller = static_cast<IEditController*>(object);
        ASSERT_EQ(component->queryInterface(kIUnitInfoIid.bytes, &object), kResultOk);
        units = static_cast<IUnitInfo*>(object);
        ASSERT_EQ(component->queryInterface(kIMidiMappingIid.bytes, &object), kResultOk);
        midi = static_cast<IMidiMapping*>(object);
        ProcessSetup setup{kRealtime, kSample32, 4096, 44100.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        component->setActive(1);
        processor->setProcessing(1);
    }
    void TearDown() override {
        for (FUnknown* object :
             std::initializer_list<FUnknown*>{midi, units, controller, processor})
            if (object) object->release();
        if (component) {
            component->terminate();
            component->release();
        }
    }

    std::string text(ParamID id, double value) {
        String128 string{};
        EXPECT_EQ(controller->getParamStringByValue(id, value, string), kResultOk);
        return utf8FromString16(string, 128);
    }
    bool valueOf(ParamID id, const std::string& textValue, double& value) {
        String128 string{};
        string16FromAscii(string, 128, textValue);
        return controller->getParamValueByString(id, string, value) == kResultOk;
    }

    // One block of noise through the processor (in place) with changes.
    std::vector<float> run(int frames, HostParameterChanges* changes, uint32_t seed = 1) {
        std::vector<float> left((size_t)frames), right((size_t)frames);
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
            right[(size_t)i] = -left[(size_t)i] * 0.5f;
        }
        float* channels[2] = {left.data(), right.data()};
        AudioBusBuffers in{}, out{};
        in.numChannels = out.numChannels = 2;
        in.channelBuffers32 = out.channelBuffers32 = channels;
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = changes;
        data.outputParameterChanges = &reported;
        EXPECT_EQ(processor->process(data), kResultOk);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    IMidiMapping* midi = nullptr;
    HostParameterChanges reported;
};

// Every parameter's texts: the value a text names shows that text again,
// and a few values read as a musician reads them.
TEST_F(Vst3Face, ValueTextsBothWays) {
    struct Case {
        ParamID id;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0.005, nullptr}, {0, 0.465, nullptr}, {1, 0.0, "50"},      {1, 0.5, "1013"},
        {1, 1.0, "20000"},   {2, 0.25, "0.25"},   {3, 0.0, nullptr},   {3, 0.085, nullptr},
        {4, 0.5, "50.0"},    {5, 0.0, "Off"},     {5, 1.0, "On"},      {6, 0.75, "75.0"},
        {7, 0.0, "Off"},     {7, 1.0, "On"},      {8, 0.125, "0.125"}, {9, 0.0, "0.000"},
        {10, 1.0, "1.000"},  {11, 0.5, "0.500"},
    };
    for (const Case& c : cases) {
        std::string shown = text(c.id, c.value);
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << "parameter " << c.id;
        }
        double back = -1.0;
        ASSERT_TRUE(valueOf(c.id, shown, back)) << "parameter " << c.id << " text " << shown;
        EXPECT_EQ(text(c.id, back), shown) << "parameter " << c.id;
    }
    // The type lists name each entry, and each name selects its entry's value.
    for (int entry = 0; entry < 47; ++entry) {
        double value = -1;
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
        EXPECT_EQ(info.stepCount, 46);
        std::string name = text(0, (entry + 0.5) / 100.0);
        ASSERT_TRUE(valueOf(0, name, value));
        EXPECT_EQ(controller->normalizedParamToPlain(0, value), entry);
        EXPECT_EQ((float)controller->plainParamToNormalized(0, entry), (float)value);
    }
    double unused = 0;
    EXPECT_FALSE(valueOf(0, "no such filter", unused));
    EXPECT_FALSE(valueOf(1, "loud", unused));
    EXPECT_FALSE(valueOf(7, "maybe", unused));
}

TEST_F(Vst3Face, ParameterListFlags) {
    ASSERT_GE(controller->getParameterCount(), kParamCount + 1);
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        if (i < kParamCount) {
            EXPECT_EQ(info.id, (ParamID)i);
            bool unused = i >= 8;
            EXPECT_EQ((info.flags & ParameterInfo::kIsHidden) != 0, unused) << i;
            EXPECT_EQ((info.flags & ParameterInfo::kCanAutomate) != 0, !unused) << i;
            EXPECT_EQ((info.flags & ParameterInfo::kIsBypass) != 0, i == kParamBypass) << i;
        } else if (i == kParamCount) {
            EXPECT_EQ(info.id, kProgramParamId);
            EXPECT_TRUE(info.flags & ParameterInfo::kIsProgramChange);
            EXPECT_EQ(info.stepCount, 99);
        } else {
            EXPECT_TRUE(info.flags & ParameterInfo::kIsHidden);
            EXPECT_FALSE(info.flags & ParameterInfo::kCanAutomate);
        }
    }
    ParameterInfo outside{};
    EXPECT_NE(controller->getParameterInfo(controller->getParameterCount(), outside), kResultOk);
    EXPECT_NE(controller->getParameterInfo(-1, outside), kResultOk);
}

TEST_F(Vst3Face, ProgramListAndProgramParameter) {
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.programCount, 100);
    Engine reference;
    for (int p = 0; p < 100; ++p) {
        String128 name{};
        ASSERT_EQ(units->getProgramName(list.id, p, name), kResultOk);
        char expected[kProgramNameSize];
        reference.program(p).name.copyTo(expected, kProgramNameSize - 1);
        EXPECT_EQ(utf8FromString16(name, 128), expected);
    }
    String128 name{};
    EXPECT_NE(units->getProgramName(list.id, 100, name), kResultOk);
    EXPECT_NE(units->getProgramName(list.id + 1, 0, name), kResultOk);

    // Selecting program 7 through its parameter gives its values.
    ASSERT_EQ(controller->setParamNormalized(kProgramParamId, 7 / 99.0), kResultOk);
    reference.selectProgram(7);
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ((float)controller->getParamNormalized((ParamID)i), reference.param(i));
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kProgramParamId), 7 / 99.0);
    // The host learns the new values in the next block.
    run(64, nullptr);
    EXPECT_EQ(reported.getParameterCount(), kParamCount);
}

TEST_F(Vst3Face, MidiControllersOfTheEngineMapAreAssigned) {
    for (int16 channel : {(int16)0, (int16)9, (int16)15}) {
        for (int cc = 0; cc < 128; ++cc) {
            ParamID id = 0;
            bool assigned =
                midi->getMidiControllerAssignment(0, channel, (CtrlNumber)cc, id) == kResultOk;
            EXPECT_EQ(assigned, parameterForController(cc) >= 0) << cc;
        }
        ParamID id = 0;
        EXPECT_EQ(midi->getMidiControllerAssignment(0, channel, kCtrlProgramChange, id), kResultOk);
    }
    ParamID id = 0;
    EXPECT_NE(midi->getMidiControllerAssignment(1, 0, 74, id), kResultOk);
    EXPECT_NE(midi->getMidiControllerAssignment(0, 16, 74, id), kResultOk);
    EXPECT_NE(midi->getMidiControllerAssignment(0, 0, kPitchBend, id), kResultOk);

    // Controller 74 at value 64 moves Cutoff to 64/128 within the block, and
    // the host hears of it.
    ASSERT_EQ(midi->getMidiControllerAssignment(0, 0, 74, id), kResultOk);
    HostParameterChanges changes;
    changes.add(id, 10, 64 / 127.0);
    run(512, &changes);
    EXPECT_EQ((float)controller->getParamNormalized(kParamCutoff), 0.5f);
    bool heard = false;
    for (int32 q = 0; q < reported.getParameterCount(); ++q)
        heard |= reported.getParameterData(q)->getParameterId() == (ParamID)kParamCutoff;
    EXPECT_TRUE(heard);
}

TEST_F(Vst3Face, StateRoundTripAndDamagedStateRefused) {
    controller->setParamNormalized(kProgramParamId, 12 / 99.0);
    controller->setParamNormalized(kParamCutoff, 0.3125);
    MemoryStream saved;
    ASSERT_EQ(component->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes.size(), kEngineStateSize);
    // The controller keeps nothing of its own.
    MemoryStream controllerState;
    EXPECT_EQ(controller->getState(&controllerState), kResultOk);
    EXPECT_TRUE(controllerState.bytes.empty());

    controller->setParamNormalized(kProgramParamId, 3 / 99.0);
    controller->setParamNormalized(kParamCutoff, 0.9);
    MemoryStream damaged;
    damaged.bytes = saved.bytes;
    damaged.bytes[100] ^= 0x40;
    EXPECT_EQ(component->setState(&damaged), kResultFalse);
    damaged.cursor = 0;
    EXPECT_EQ(controller->setComponentState(&damaged), kResultFalse);
    MemoryStream truncated;
    truncated.bytes.assign(saved.bytes.begin(), saved.bytes.begin() + 40);
    EXPECT_EQ(component->setState(&truncated), kResultFalse);
    EXPECT_EQ((float)controller->getParamNormalized(kParamCutoff), 0.9f);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kProgramParamId), 3 / 99.0);

    saved.cursor = 0;
    ASSERT_EQ(component->setState(&saved), kResultOk);
    saved.cursor = 0;
    ASSERT_EQ(controller->setComponentState(&saved), kResultOk);
    EXPECT_EQ((float)controller->getParamNormalized(kParamCutoff), 0.3125f);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kProgramParamId), 12 / 99.0);
}

TEST_F(Vst3Face, BypassParameterPassesInputThrough) {
    HostParameterChanges changes;
    changes.add(kParamBypass, 0, 1.0);
    std::vector<float> input = run(256, nullptr, 99);
    // A second run of the same seed with bypass on returns the input.
    std::vector<float> left(256), right(256);
    uint32_t seed = 99;
    for (int i = 0; i < 256; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
        right[(size_t)i] = -left[(size_t)i] * 0.5f;
    }
    std::vector<float> bypassed = run(256, &changes, 99);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), bypassed.begin()));
    EXPECT_TRUE(std::equal(right.begin(), right.end(), bypassed.begin() + 256));
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultFalse);
}

// A change at offset k plays as a block split at k: the same output as two
// blocks with the change stored between them.
TEST_F(Vst3Face, ChangeAtOffsetSplitsTheBlock) {
    void* object = nullptr;
    ASSERT_EQ(vornakFactory()->createInstance(vornakClassId().bytes, kIComponentIid.bytes, &object),
              kResultOk);
    auto* twin = static_cast<IComponent*>(object);
    twin->queryInterface(kIAudioProcessorIid.bytes, &object);
    auto* twinProcessor = static_cast<IAudioProcessor*>(object);
    ProcessSetup setup{kRealtime, kSample32, 4096, 44100.0};
    twinProcessor->setupProcessing(setup);

    HostParameterChanges changes;
    changes.add(kParamMix, 300, 0.25);
    changes.add(kParamCutoff, 100, 0.9);
    // Both instances draw the same noise (the generator is process-wide).
    const uint32_t noiseStart = randomState();
    std::vector<float> whole = run(1000, &changes, 5);
    setRandomState(noiseStart);

    // The twin: the same input in three pieces, the values stored between.
    std::vector<float> left(1000), right(1000);
    uint32_t seed = 5;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
        right[(size_t)i] = -left[(size_t)i] * 0.5f;
    }
    auto piece = [&](int from, int to) {
        float* channels[2] = {left.data() + from, right.data() + from};
        AudioBusBuffers bus{};
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        ProcessData data{};
        data.numSamples = to - from;
        data.numInputs = data.numOutputs = 1;
        data.inputs = data.outputs = &bus;
        twinProcessor->process(data);
    };
    IEditController* twinController = nullptr;
    twin->queryInterface(kIEditControllerIid.bytes, &object);
    twinController = static_cast<IEditController*>(object);
    piece(0, 100);
    twinController->setParamNormalized(kParamCutoff, 0.9);
    piece(100, 300);
    twinController->setParamNormalized(kParamMix, 0.25);
    piece(300, 1000);
    left.insert(left.end(), right.begin(), right.end());
    EXPECT_EQ(std::memcmp(left.data(), whole.data(), whole.size() * sizeof(float)), 0);
    twinController->release();
    twinProcessor->release();
    twin->release();
}

// The view takes the host's content scales the editor draws (its size then
// the face's at that scale) and refuses every other, keeping its size.
TEST_F(Vst3Face, ViewTakesTheContentScalesTheEditorDraws) {
    IPlugView* view = controller->createView(kEditorViewName);
    ASSERT_TRUE(view);
    void* object = nullptr;
    ASSERT_EQ(view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, &object), kResultOk);
    auto* scaling = static_cast<IPlugViewContentScaleSupport*>(object);
    struct Case {
        float factor;
        bool taken;
        int32 width, height;  // the size afterwards
    };
    const Case cases[] = {
        {2.0f, true, 1556, 334},    {1.25f, false, 1556, 334},    {1.5f, true, 1167, 251},
        {0.0f, false, 1167, 251},   {-1.0f, false, 1167, 251},    {3.0f, false, 1167, 251},
        {NAN, false, 1167, 251},    {INFINITY, false, 1167, 251}, {1.0f, true, 778, 167},
        {1.5001f, false, 778, 167},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(scaling->setContentScaleFactor(c.factor), c.taken ? kResultOk : kResultFalse);
        ViewRect size{};
        ASSERT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.right - size.left, c.width);
        EXPECT_EQ(size.bottom - size.top, c.height);
        ViewRect asked{10, 20, 10 + 5000, 20 + 5000};
        EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
        EXPECT_EQ(asked.right - asked.left, c.width);
        EXPECT_EQ(asked.bottom - asked.top, c.height);
    }
    scaling->release();
    view->release();
}

}  // namespace
