// The VST3 face seen as a host sees it, through the factory and the
// interfaces: texts, programs, MIDI assignment, state, bypass and
// parameter changes inside a block, the editor view's content scale.
#include "formats/vst3/vst3_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "dsp/random.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/menu_values.h"
#include "engine/midi_control.h"
#include "formats/vst3/interface/vst3_view.h"
#include "formats/vst3/parameter_ids.h"
#include "formats/vst3/plug_view.h"
#include "formats/vst3/plugin_factory.h"
#include "host/vst3/vst3_host_objects.h"

using namespace vst3;

namespace {

// Plays the host's part for one plug-in instance: SetUp brings it to the processing state, the
// tests talk to it through five interface pointers, and TearDown hands the references back. Values
// go in through the controller or as changes in a block given to run, which returns the output
// samples and collects the plug-in's own changes in reported. Several tests look behind the
// interfaces at the engine, since what the host is shown and the float the engine stores can
// differ.
class Vst3Face : public testing::Test {
protected:
    // The order is a host's: create, initialize, ask for the other interfaces, set up processing,
    // then activate and start. A failed ASSERT here makes googletest skip the test body but still
    // run TearDown, so the pointers not reached yet stay null.
    void SetUp() override {
        Uid cid = vornakClassId();
        void* object = nullptr;
        ASSERT_EQ(vornakFactory()->createInstance(cid.bytes, kIComponentIid.bytes, &object),
                  kResultOk);
        // The factory and queryInterface answer through a void pointer that stands for the
        // interface asked for, so the cast has to name exactly that interface. The same variable
        // is then reused for the next query.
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
        // 4096 is the largest block announced to the processor; the longest one run here has 1000
        // samples.
        ProcessSetup setup{kRealtime, kSample32, 4096, 44100.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        component->setActive(1);
        processor->setProcessing(1);
    }
    // Gives back the queried interfaces first and the component last, after terminate, so the
    // object is still held while the others let go.
    void TearDown() override {
        // The four pointers have different types, so the list must name their common base
        // FUnknown. The null check covers a SetUp that stopped half way.
        for (FUnknown* object :
             std::initializer_list<FUnknown*>{midi, units, controller, processor})
            if (object) object->release();
        if (component) {
            component->terminate();
            component->release();
        }
    }

    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // cannot stand in a function that returns a string.
    std::string text(ParamID id, double value) {
        String128 string{};
        EXPECT_EQ(controller->getParamStringByValue(id, value, string), kResultOk);
        return utf8FromString16(string, 128);
    }
    // Hands a refusal back as false instead of failing, so that tests can also demand that a text
    // is not understood.
    bool valueOf(ParamID id, const std::string& textValue, double& value) {
        String128 string{};
        string16FromAscii(string, 128, textValue);
        return controller->getParamValueByString(id, string, value) == kResultOk;
    }

    // One block of noise through the processor (in place) with changes.
    std::vector<float> run(int frames, HostParameterChanges* changes, uint32_t seed = 1) {
        // Null changes mean a block without input changes. The seed is a by-value copy, so the
        // same seed gives the same input in each call.
        std::vector<float> left((size_t)frames), right((size_t)frames);
        for (int i = 0; i < frames; ++i) {
            // The unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same
            // on each platform. Tests that need this input for themselves repeat these lines, and
            // the copies must stay in step.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^24 give 0 up to just below 1, shifted to -0.5 up to
            // just below 0.5. Seed 1 becomes 1015568748, whose top bits are 3967065, so the first
            // left sample is about -0.2635.
            left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
            // Right is left inverted at half the level (about 0.1318 for that first sample), so an
            // exchange of the two channels would show in the output.
            right[(size_t)i] = -left[(size_t)i] * 0.5f;
        }
        float* channels[2] = {left.data(), right.data()};
        AudioBusBuffers in{}, out{};
        in.numChannels = out.numChannels = 2;
        // Input and output share the same buffers, so processing overwrites the noise made above.
        in.channelBuffers32 = out.channelBuffers32 = channels;
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = changes;
        // Nothing is cleared here, so a test that wants the changes of one block alone clears
        // reported before it calls run.
        data.outputParameterChanges = &reported;
        EXPECT_EQ(processor->process(data), kResultOk);
        // The result is one vector of twice the frames: left at 0 to frames - 1, right from frames
        // on. Callers find the right channel by adding the block length.
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

    // Each pointer holds a reference from SetUp until TearDown, so tests must not release these
    // themselves.
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    IMidiMapping* midi = nullptr;
    HostParameterChanges reported;
};

// Every parameter's texts: the value a text names shows that text again,
// and a few values read as a musician reads them. The types' host values
// are their entries over the step count (46 filter types after "off", 8
// distortion types after it).
TEST_F(Vst3Face, ValueTextsBothWays) {
    struct Case {
        ParamID id;
        double value;
        const char* shown;
    };
    // List values are written as entry over step count: 5 / 8.0 is distortion entry 5, \"Hard
    // clip\", and 8 / 46.0 is filter entry 8, \"HP 30dB\".
    const Case cases[] = {
        {0, 0.0, "off"},           {0, 1 / 46.0, "LP 30dB"}, {0, 8 / 46.0, "HP 30dB"},
        {0, 1.0, "FM Square"},     {1, 0.0, "50"},           {1, 0.5, "1013"},
        {1, 1.0, "20000"},         {2, 0.25, "0.25"},        {3, 0.0, "off"},
        {3, 5 / 8.0, "Hard clip"}, {3, 1.0, "Pow2"},         {4, 0.5, "50.0"},
        {5, 0.0, "off"},           {5, 1.0, "on"},           {6, 0.75, "75.0"},
        {7, 0.0, "off"},           {7, 1.0, "on"},           {8, 0.125, "0.125"},
        {9, 0.0, "0.000"},         {10, 1.0, "1.000"},       {11, 0.5, "0.500"},
    };
    for (const Case& c : cases) {
        std::string shown = text(c.id, c.value);
        EXPECT_EQ(shown, c.shown) << "parameter " << c.id;
        // Starts outside 0..1, so a call that reports success without writing a value would not go
        // unnoticed.
        double back = -1.0;
        ASSERT_TRUE(valueOf(c.id, shown, back)) << "parameter " << c.id << " text " << shown;
        // Compares texts and not values: a short text such as \"1013\" need not lead back to
        // exactly 0.5, but it must lead to a value that shows as \"1013\" again.
        EXPECT_EQ(text(c.id, back), shown) << "parameter " << c.id;
    }
    // Each list entry k: host value k / stepCount, plain value k, its name
    // both ways; every host value between k / (stepCount + 1) and the next
    // entry's selects it.
    struct List {
        ParamID id;
        int stepCount;
        std::vector<std::string> names;
    };
    const List lists[] = {
        {kParamFiltType, 46, {filterTypeNames, filterTypeNames + kFilterTypeCount}},
        {kParamDistType, 8, {distortionTypeNames, distortionTypeNames + kDistortionTypeCount}},
    };
    for (const List& list : lists) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo((int32)list.id, info), kResultOk);
        EXPECT_EQ(info.stepCount, list.stepCount);
        // A step count is the number of steps between entries, so there is one more name than
        // steps: 47 filter names for 46, 9 distortion names for 8.
        ASSERT_EQ(list.names.size(), (size_t)list.stepCount + 1);
        for (int entry = 0; entry <= list.stepCount; ++entry) {
            SCOPED_TRACE(testing::Message() << "parameter " << list.id << " entry " << entry);
            // Equality is exact below because both sides are the same division of entry by step
            // count.
            const double hostValue = entry / (double)list.stepCount;
            EXPECT_EQ(text(list.id, hostValue), list.names[(size_t)entry]);
            double named = -1;
            ASSERT_TRUE(valueOf(list.id, list.names[(size_t)entry], named));
            EXPECT_EQ(named, hostValue);
            EXPECT_EQ(controller->normalizedParamToPlain(list.id, hostValue), entry);
            EXPECT_EQ(controller->plainParamToNormalized(list.id, entry), hostValue);
            // The range 0..1 is cut into stepCount + 1 equal parts, one for each entry. Distortion
            // entry 3 owns 3/9 to 4/9, about 0.333 to 0.444, and its own host value 3/8 = 0.375
            // lies inside. The 1e-9 keeps both probes off the borders, where rounding would
            // decide.
            const double lowest = (entry + 1e-9) / (list.stepCount + 1.0);
            const double highest = (entry + 1 - 1e-9) / (list.stepCount + 1.0);
            for (double inside : {lowest, highest}) {
                EXPECT_EQ(text(list.id, inside), list.names[(size_t)entry]) << inside;
                EXPECT_EQ(controller->normalizedParamToPlain(list.id, inside), entry) << inside;
            }
        }
        // Outside 0..1 and not a number: the nearest end, entry 0 for NaN.
        EXPECT_EQ(controller->normalizedParamToPlain(list.id, -0.5), 0);
        // Plain values and host values past an end land on that end. A plain value between entries
        // goes to a whole one: 2.4 becomes entry 2, so the host value is 2/46 or 2/8.
        EXPECT_EQ(controller->normalizedParamToPlain(list.id, 7.0), list.stepCount);
        EXPECT_EQ(controller->normalizedParamToPlain(list.id, NAN), 0);
        EXPECT_EQ(controller->plainParamToNormalized(list.id, -3.0), 0.0);
        EXPECT_EQ(controller->plainParamToNormalized(list.id, 1000.0), 1.0);
        EXPECT_EQ(controller->plainParamToNormalized(list.id, 2.4), 2.0 / list.stepCount);
        EXPECT_EQ(controller->plainParamToNormalized(list.id, NAN), 0.0);
        EXPECT_EQ(text(list.id, NAN), list.names[0]);
    }
    // One refusal for each kind of parameter: an unknown list name, a name from the other list, a
    // word where a number is due, and a word that is neither switch text.
    double unused = 0;
    EXPECT_FALSE(valueOf(0, "no such filter", unused));
    EXPECT_FALSE(valueOf(3, "LP 30dB", unused));
    EXPECT_FALSE(valueOf(1, "loud", unused));
    EXPECT_FALSE(valueOf(7, "maybe", unused));
}

// A host value of a type reaches the engine as the float the editor's menu
// stores for its entry (from setParamNormalized and from a block's input
// changes); an engine value shows as the entry it plays.
TEST_F(Vst3Face, TypesAreDiscreteHostValues) {
    // The component pointer came from this plug-in's own factory, so it can be cast to the class
    // behind it to read the stored float directly.
    Engine& engine = static_cast<Vst3Effect*>(component)->engine();
    for (ParamID id : {(ParamID)kParamFiltType, (ParamID)kParamDistType}) {
        const int stepCount = id == kParamFiltType ? 46 : 8;
        for (int entry = 0; entry <= stepCount; ++entry) {
            SCOPED_TRACE(testing::Message() << "parameter " << id << " entry " << entry);
            // Two host values for one entry: its exact one and the middle of its part of the
            // range. For distortion entry 3 these are 3/8 = 0.375 and 3.5/9, about 0.389; both
            // must store the same float and read back as 0.375.
            for (double hostValue : {entry / (double)stepCount, (entry + 0.5) / (stepCount + 1)}) {
                ASSERT_EQ(controller->setParamNormalized(id, hostValue), kResultOk);
                EXPECT_EQ(engine.param((int)id), menuValueOf(entry)) << hostValue;
                EXPECT_EQ(controller->getParamNormalized(id), entry / (double)stepCount);
            }
            // An input change in a block: the same engine value.
            controller->setParamNormalized(id, 0.0);
            HostParameterChanges changes;
            changes.add(id, 0, entry / (double)stepCount);
            run(16, &changes);
            EXPECT_EQ(engine.param((int)id), menuValueOf(entry));
        }
        // NaN is read as the first entry and a value above 1 as the last.
        controller->setParamNormalized(id, NAN);
        EXPECT_EQ(engine.param((int)id), menuValueOf(0));
        controller->setParamNormalized(id, 3.0);
        EXPECT_EQ(engine.param((int)id), menuValueOf(stepCount));
    }

    // Engine values as the host sees them: the entry the driver plays. The
    // editor's arrows store i / 100 (entry i - 1); distortion values above
    // the list play no distortion, as "off" does.
    struct Shown {
        ParamID id;
        float engineValue;
        double hostValue;
    };
    // The lists end differently. A filter value above the list stays at the last entry (1.0 shows
    // as 46/46), while for distortion 0.09 is still entry 8 and 0.0901 already shows as off.
    // Negative values show as entry 0 in both.
    const Shown shown[] = {
        {kParamFiltType, 0.015f, 1 / 46.0}, {kParamFiltType, 0.47f, 46 / 46.0},
        {kParamFiltType, 0.2f, 19 / 46.0},  {kParamFiltType, 1.0f, 1.0},
        {kParamFiltType, -2.0f, 0.0},       {kParamFiltType, 0.0f, 0.0},
        {kParamDistType, 0.085f, 1.0},      {kParamDistType, 0.09f, 1.0},
        {kParamDistType, 0.05f, 4 / 8.0},   {kParamDistType, 0.0901f, 0.0},
        {kParamDistType, 0.1f, 0.0},        {kParamDistType, 0.75f, 0.0},
        {kParamDistType, 5.0f, 0.0},        {kParamDistType, -1.0f, 0.0},
    };
    for (const Shown& c : shown) {
        // Stores straight into the engine, past the controller, so the float is not first turned
        // into a menu value.
        engine.setParameter((int)c.id, c.engineValue);
        EXPECT_EQ(controller->getParamNormalized(c.id), c.hostValue)
            << "parameter " << c.id << " value " << c.engineValue;
    }
}

// Every factory program's types: the host value's entry plays what the
// program's own float plays, and the float stays as the program has it
// after a program change, a block and a state round trip. The defaults are
// program 0's entries.
TEST_F(Vst3Face, ProgramTypesShowWhatTheyPlay) {
    Engine& engine = static_cast<Vst3Effect*>(component)->engine();
    // A second engine with no plug-in around it supplies the values the programs should have.
    Engine reference;
    for (int p = 0; p < kProgramCount; ++p) {
        SCOPED_TRACE(testing::Message() << "program " << p);
        // The program parameter has 99 steps for 100 programs, so program p is p / 99: program 0
        // is 0.0 and program 99 is 1.0.
        ASSERT_EQ(controller->setParamNormalized(kProgramParamId, p / 99.0), kResultOk);
        run(16, nullptr);
        MemoryStream saved;
        ASSERT_EQ(component->getState(&saved), kResultOk);
        // The stream is rewound because the controller reads it from the cursor, which writing has
        // moved.
        saved.cursor = 0;
        ASSERT_EQ(controller->setComponentState(&saved), kResultOk);
        reference.selectProgram(p);
        const float filter = reference.param(kParamFiltType);
        const float distortion = reference.param(kParamDistType);
        // Exact float comparison: rewriting the type as its entry's menu value would play alike
        // but change the program's data, and this would show it.
        EXPECT_EQ(engine.param(kParamFiltType), filter);
        EXPECT_EQ(engine.param(kParamDistType), distortion);
        // From the shown host value back to an entry number, the way a host would do it: k / 46
        // becomes k.
        const int filterEntry = (int)controller->normalizedParamToPlain(
            kParamFiltType, controller->getParamNormalized(kParamFiltType));
        const int distortionEntry = (int)controller->normalizedParamToPlain(
            kParamDistType, controller->getParamNormalized(kParamDistType));
        // The program's float and the menu's float for the entry may differ, so the indices they
        // select are compared instead.
        EXPECT_EQ(menuIndex(menuValueOf(filterEntry), kFilterTypeCount),
                  menuIndex(filter, kFilterTypeCount));
        const int played = scaledMenuIndex(distortion);
        // An index outside 1 to 8 plays no distortion, so it is counted as 0 before the
        // comparison.
        EXPECT_EQ(scaledMenuIndex(menuValueOf(distortionEntry)),
                  played >= 1 && played <= 8 ? played : 0);
    }

    // The defaults: program 0's entries (LP 30dB, no distortion).
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(kParamFiltType, info), kResultOk);
    EXPECT_EQ(info.defaultNormalizedValue, 1 / 46.0);
    ASSERT_EQ(controller->getParameterInfo(kParamDistType, info), kResultOk);
    EXPECT_EQ(info.defaultNormalizedValue, 0.0);
    ASSERT_EQ(controller->getParameterInfo(kParamCutoff, info), kResultOk);
    // The stored float widens to double without loss, so the default can be compared exactly.
    EXPECT_EQ(info.defaultNormalizedValue, (double)reference.program(0).values[kParamCutoff]);
}

// Flags and step counts: the two types are lists of 47 and 9 entries, the
// switches two steps, the rest continuous.
TEST_F(Vst3Face, ParameterListFlags) {
    // Indexed by parameter. A step count of 1 means two states (5 and 7 are the switches), and 0
    // means continuous.
    const int32 stepCounts[kParamCount] = {46, 0, 0, 8, 0, 1, 0, 1, 0, 0, 0, 0};
    ASSERT_GE(controller->getParameterCount(), kParamCount + 1);
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        if (i < kParamCount) {
            EXPECT_EQ(info.id, (ParamID)i);
            // Parameters from 8 on are hidden and closed to automation, yet they keep their ids
            // and places in the list, so positions and ids agree throughout this first part.
            bool unused = i >= 8;
            EXPECT_EQ((info.flags & ParameterInfo::kIsHidden) != 0, unused) << i;
            EXPECT_EQ((info.flags & ParameterInfo::kCanAutomate) != 0, !unused) << i;
            EXPECT_EQ((info.flags & ParameterInfo::kIsBypass) != 0, i == kParamBypass) << i;
            EXPECT_EQ((info.flags & ParameterInfo::kIsList) != 0,
                      i == kParamFiltType || i == kParamDistType)
                << i;
            EXPECT_EQ(info.stepCount, stepCounts[i]) << i;
        } else if (i == kParamCount) {
            // From here on a position in the list no longer has to be the id: the program
            // parameter sits at position kParamCount but answers to kProgramParamId.
            EXPECT_EQ(info.id, kProgramParamId);
            EXPECT_TRUE(info.flags & ParameterInfo::kIsProgramChange);
            EXPECT_EQ(info.stepCount, 99);
        } else {
            EXPECT_TRUE(info.flags & ParameterInfo::kIsHidden);
            EXPECT_FALSE(info.flags & ParameterInfo::kCanAutomate);
        }
    }
    // The first index past the end and a negative one must both be refused.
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
    // Program 100 is one past the last, and the next list id belongs to no list this test knows;
    // both are refused.
    EXPECT_NE(units->getProgramName(list.id, 100, name), kResultOk);
    EXPECT_NE(units->getProgramName(list.id + 1, 0, name), kResultOk);

    // Selecting program 7 through its parameter gives its values.
    ASSERT_EQ(controller->setParamNormalized(kProgramParamId, 7 / 99.0), kResultOk);
    reference.selectProgram(7);
    for (int i = 0; i < kParamCount; ++i) {
        // The types are left out because the host sees them as entries, not as the program's
        // floats; they are checked separately below.
        if (i != kParamFiltType && i != kParamDistType) {
            EXPECT_EQ((float)controller->getParamNormalized((ParamID)i), reference.param(i));
        }
    }
    EXPECT_EQ(controller->getParamNormalized(kParamFiltType), 8 / 46.0);  // HP 30dB
    EXPECT_EQ(controller->getParamNormalized(kParamDistType), 0.0);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since 7/99 has no exact binary form.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kProgramParamId), 7 / 99.0);
    // The host learns the new values in the next block.
    run(64, nullptr);
    // One queue for each engine parameter. The host chose the program itself, and the count leaves
    // no room for a further queue.
    EXPECT_EQ(reported.getParameterCount(), kParamCount);
}

TEST_F(Vst3Face, MidiControllersOfTheEngineMapAreAssigned) {
    for (int16 channel : {(int16)0, (int16)9, (int16)15}) {
        for (int cc = 0; cc < 128; ++cc) {
            ParamID id = 0;
            bool assigned =
                midi->getMidiControllerAssignment(0, channel, (CtrlNumber)cc, id) == kResultOk;
            // The engine's own controller map is the measure: a negative answer there means no
            // parameter, and then the host must get no assignment either.
            EXPECT_EQ(assigned, parameterForController(cc) >= 0) << cc;
        }
        ParamID id = 0;
        EXPECT_EQ(midi->getMidiControllerAssignment(0, channel, kCtrlProgramChange, id), kResultOk);
    }
    ParamID id = 0;
    // One refusal each for a second bus, a channel past 15, and a controller number the plug-in
    // does not take.
    EXPECT_NE(midi->getMidiControllerAssignment(1, 0, 74, id), kResultOk);
    EXPECT_NE(midi->getMidiControllerAssignment(0, 16, 74, id), kResultOk);
    EXPECT_NE(midi->getMidiControllerAssignment(0, 0, kPitchBend, id), kResultOk);

    // Controller 74 at value 64 moves Cutoff to 64/128 within the block, and
    // the host hears of it.
    ASSERT_EQ(midi->getMidiControllerAssignment(0, 0, 74, id), kResultOk);
    HostParameterChanges changes;
    // The host sends a controller as value / 127, while the engine stores value / 128. So 64/127,
    // about 0.504, is read as 64 and stored as exactly 0.5.
    changes.add(id, 10, 64 / 127.0);
    run(512, &changes);
    EXPECT_EQ((float)controller->getParamNormalized(kParamCutoff), 0.5f);
    bool heard = false;
    for (int32 q = 0; q < reported.getParameterCount(); ++q)
        heard |= reported.getParameterData(q)->getParameterId() == (ParamID)kParamCutoff;
    EXPECT_TRUE(heard);

    // Controller 75 at 20 stores FiltType 20/128, which plays entry 15: the
    // host hears of entry 15, and the engine keeps the controller's value.
    ASSERT_EQ(midi->getMidiControllerAssignment(0, 0, 75, id), kResultOk);
    HostParameterChanges typeChange;
    typeChange.add(id, 0, 20 / 127.0);
    // Drops what the Cutoff block reported, so that what is found next comes from this block.
    reported.clear();
    run(512, &typeChange);
    // 20/128 = 0.15625 is stored as it is. Turning it into the float of entry 15 would alter what
    // the controller set.
    EXPECT_EQ(static_cast<Vst3Effect*>(component)->engine().param(kParamFiltType), 20 / 128.0f);
    bool heardType = false;
    for (int32 q = 0; q < reported.getParameterCount(); ++q) {
        IParamValueQueue* queue = reported.getParameterData(q);
        if (queue->getParameterId() != (ParamID)kParamFiltType) continue;
        int32 offset = 0;
        ParamValue value = 0;
        // The last point counts, as it is the value the host is left with after the block.
        ASSERT_EQ(queue->getPoint(queue->getPointCount() - 1, offset, value), kResultOk);
        EXPECT_EQ(value, 15 / 46.0);
        heardType = true;
    }
    EXPECT_TRUE(heardType);
}

TEST_F(Vst3Face, StateRoundTripAndDamagedStateRefused) {
    controller->setParamNormalized(kProgramParamId, 12 / 99.0);
    // 0.3125 is 5/16 and exact in a float, so it can be compared without tolerance after the round
    // trip.
    controller->setParamNormalized(kParamCutoff, 0.3125);
    MemoryStream saved;
    ASSERT_EQ(component->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes.size(), kEngineStateSize);
    // The controller keeps nothing of its own.
    MemoryStream controllerState;
    EXPECT_EQ(controller->getState(&controllerState), kResultOk);
    EXPECT_TRUE(controllerState.bytes.empty());

    // Moves to another program and cutoff, so that a refused state can be seen to change nothing
    // and the accepted one to bring the old values back.
    controller->setParamNormalized(kProgramParamId, 3 / 99.0);
    controller->setParamNormalized(kParamCutoff, 0.9);
    MemoryStream damaged;
    damaged.bytes = saved.bytes;
    // One flipped bit leaves the size right, so the damage has to be noticed from the contents.
    damaged.bytes[100] ^= 0x40;
    EXPECT_EQ(component->setState(&damaged), kResultFalse);
    // Without the rewind the controller could start at the end of the stream and refuse it for
    // being empty rather than for being damaged.
    damaged.cursor = 0;
    EXPECT_EQ(controller->setComponentState(&damaged), kResultFalse);
    MemoryStream truncated;
    truncated.bytes.assign(saved.bytes.begin(), saved.bytes.begin() + 40);
    EXPECT_EQ(component->setState(&truncated), kResultFalse);
    // After three refusals both the value and the program are still those set just before.
    EXPECT_EQ((float)controller->getParamNormalized(kParamCutoff), 0.9f);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kProgramParamId), 3 / 99.0);

    saved.cursor = 0;
    ASSERT_EQ(component->setState(&saved), kResultOk);
    // The component has read the stream to some point, and the controller needs the same bytes
    // from the start, as a host hands one saved state to both.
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
    // Rebuilds the input by the same steps as run, because run overwrites its buffers and returns
    // only the output.
    uint32_t seed = 99;
    for (int i = 0; i < 256; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
        right[(size_t)i] = -left[(size_t)i] * 0.5f;
    }
    std::vector<float> bypassed = run(256, &changes, 99);
    // Equality is exact: with bypass on from offset 0, the samples must come back unchanged from
    // the first one.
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
    // The points are added out of time order, 300 before 100, so the processor has to sort out by
    // offset which change comes first across parameters.
    changes.add(kParamMix, 300, 0.25);
    changes.add(kParamCutoff, 100, 0.9);
    changes.add(kParamFiltType, 600, 7 / 46.0);
    // Both instances draw the same noise (the generator is process-wide).
    const uint32_t noiseStart = randomState();
    std::vector<float> whole = run(1000, &changes, 5);
    // Puts the shared noise generator back to where the whole block began. Otherwise the twin
    // would draw later noise and differ even with correct splitting.
    setRandomState(noiseStart);

    // The twin: the same input in three pieces, the values stored between.
    std::vector<float> left(1000), right(1000);
    uint32_t seed = 5;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[(size_t)i] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
        right[(size_t)i] = -left[(size_t)i] * 0.5f;
    }
    // Plays samples from up to but not including to, in place, by moving the channel pointers into
    // the same buffers.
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
    // The pieces are 100, 200, 300 and 400 samples long and join without a gap. Each value is
    // stored just before the sample its offset names, so the change at 100 first acts on sample
    // 100.
    piece(0, 100);
    twinController->setParamNormalized(kParamCutoff, 0.9);
    piece(100, 300);
    twinController->setParamNormalized(kParamMix, 0.25);
    piece(300, 600);
    twinController->setParamNormalized(kParamFiltType, 7 / 46.0);
    piece(600, 1000);
    // Brings the twin's output into the layout run returns, left then right, so that one memcmp
    // covers both channels bit for bit.
    left.insert(left.end(), right.begin(), right.end());
    EXPECT_EQ(std::memcmp(left.data(), whole.data(), whole.size() * sizeof(float)), 0);
    twinController->release();
    twinProcessor->release();
    twin->release();
}

// An edit in the editor reaches the host as the host value of what the
// editor stored: a type arrow's value i / 100 plays entry i - 1, so the
// host hears of entry i - 1; the engine keeps the editor's float.
TEST_F(Vst3Face, EditorEditsReachTheHostAsHostValues) {
    RecordingComponentHandler host;
    ASSERT_EQ(controller->setComponentHandler(&host), kResultOk);
    IPlugView* view = controller->createView(kEditorViewName);
    ASSERT_TRUE(view);
    // The view is also the controller the editor reports its edits to, so the test can make edits
    // without opening a window.
    EffectController& editor = *static_cast<PlugView*>(view);
    // 0.1 is arrow position 10 and plays entry 9, so the host should hear 9/46; 0.04 is position
    // 4, entry 3, so 3/8. Cutoff is continuous and passes as 0.25.
    editor.setParameterFromEditor(kParamFiltType, 0.1f);
    editor.setParameterFromEditor(kParamDistType, 0.04f);
    editor.setParameterFromEditor(kParamCutoff, 0.25f);
    char filterEdit[64], distortionEdit[64];
    // The expected texts are printed with nine significant digits to match the recorded calls, for
    // example 0.195652174 for 9/46.
    std::snprintf(filterEdit, sizeof filterEdit, "perform 0 %.9g", 9 / 46.0);
    std::snprintf(distortionEdit, sizeof distortionEdit, "perform 3 %.9g", 3 / 8.0);
    const std::vector<std::string> expected = {filterEdit, distortionEdit, "perform 1 0.25"};
    EXPECT_EQ(host.calls, expected);
    Engine& engine = static_cast<Vst3Effect*>(component)->engine();
    EXPECT_EQ(engine.param(kParamFiltType), 0.1f);
    EXPECT_EQ(engine.param(kParamDistType), 0.04f);
    view->release();
    // The handler lives on this function's stack and the controller outlives it until TearDown, so
    // it is detached before it goes out of scope.
    controller->setComponentHandler(nullptr);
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
    // The rows build on each other: a refused factor must leave the size of the last accepted one.
    // At 1.5 the 778 by 167 face becomes 1167 by 250.5, and the height is taken as 251. 1.5001 is
    // refused, so a near match is not enough.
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
        // A host asking for 5000 by 5000 gets its rectangle cut to the current size and a true
        // result. The corner away from 0, 0 means width and height have to be taken as
        // differences.
        ViewRect asked{10, 20, 10 + 5000, 20 + 5000};
        EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
        EXPECT_EQ(asked.right - asked.left, c.width);
        EXPECT_EQ(asked.bottom - asked.top, c.height);
    }
    // This interface was queried separately and holds its own reference, so it is released as well
    // as the view.
    scaling->release();
    view->release();
}

}  // namespace
