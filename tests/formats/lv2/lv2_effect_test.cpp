// The LV2 plug-in as lilv loads it from the built bundle: MIDI on the atom
// port, the ownership rules between ports and the engine, the editor's
// messages, and the saved state (through lilv and through the interface).
#include <gtest/gtest.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cstring>
#include <limits>
#include <memory>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/factory_bank.h"
#include "tests/formats/lv2/lv2_test_host.h"

namespace {

class Lv2Effect : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.instantiate()) << "bundle " VORNAK_LV2_BUNDLE_PATH; }

    // The engine's values as the last block reported them (Values message).
    const Lv2Message* lastValues() const {
        const Lv2Message* found = nullptr;
        for (const Lv2Message& message : host.notified)
            if (message.kind == Lv2Message::Kind::values) found = &message;
        return found;
    }
    // What the plug-in plays: the Values of a state request's answer.
    Lv2Message values() {
        host.run(64, {},
                 [this](LV2_Atom_Forge& forge) { forgeStateRequestMessage(forge, host.urids()); });
        const Lv2Message* found = lastValues();
        return found ? *found : Lv2Message{};
    }
    std::vector<uint8_t> stateOf(const Engine& engine) {
        std::vector<uint8_t> bytes(kEngineStateSize);
        encodeEngineState(engine, bytes);
        return bytes;
    }

    Lv2TestHost host;
};

TEST_F(Lv2Effect, StartsOnProgramZeroWithThePortDefaults) {
    const Lv2Message reported = values();
    ASSERT_EQ(reported.kind, Lv2Message::Kind::values);
    EXPECT_EQ(reported.program, 0);
    for (int i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(reported.values[i], factoryBank[0].values[i]) << i;
        EXPECT_EQ(host.ports[i], lv2PresetPortValue(0, i)) << "default of port " << i;
    }
    EXPECT_EQ(host.ports[kPortProgram], 0.0f);
}

TEST_F(Lv2Effect, MidiOnTheAtomPortMovesParametersAndSelectsPrograms) {
    struct Case {
        const char* what;
        std::vector<TestMidi> midi;
        int program;
        int index;
        float value;
    };
    const Case cases[] = {
        {"controller 74 moves Cutoff", {{10, 0xB0, 74, 32}}, 0, kParamCutoff, 32.0f / 128.0f},
        {"on any channel", {{0, 0xB5, 74, 96}}, 0, kParamCutoff, 96.0f / 128.0f},
        {"controller 7 moves Mix", {{100, 0xB0, 7, 64}}, 0, kParamMix, 0.5f},
        {"a program change selects",
         {{20, 0xC0, 7, 0}},
         7,
         kParamCutoff,
         factoryBank[7].values[kParamCutoff]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host.instantiate());
        host.run(256, c.midi);
        const Lv2Message* reported = lastValues();
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->program, c.program);
        EXPECT_EQ(host.ports[kPortProgram], (float)c.program);
        EXPECT_EQ(reported->values[c.index], c.value);
        // The port was left alone, so the next block keeps what MIDI set.
        host.run(256);
        EXPECT_EQ(values().values[c.index], c.value);
    }
}

TEST_F(Lv2Effect, APortIsAppliedWhenItChangesAndOnlyThen) {
    host.ports[kParamCutoff] = 0.25f;
    host.run(64);
    EXPECT_EQ(values().values[kParamCutoff], 0.25f);
    host.run(64, {{0, 0xB0, 74, 100}});
    EXPECT_EQ(values().values[kParamCutoff], 100.0f / 128.0f) << "MIDI moves the engine's value";
    host.run(64);
    EXPECT_EQ(values().values[kParamCutoff], 100.0f / 128.0f) << "an unchanged port leaves it";
    host.ports[kParamCutoff] = 0.125f;
    host.run(64);
    EXPECT_EQ(values().values[kParamCutoff], 0.125f) << "a changed port takes it back";
}

TEST_F(Lv2Effect, TheEditorsProgramSelectionComesBeforeItsPortWrites) {
    host.run(64, {},
             [this](LV2_Atom_Forge& forge) { forgeSelectProgramMessage(forge, host.urids(), 12); });
    EXPECT_EQ(host.ports[kPortProgram], 12.0f);
    for (int i = 0; i < kParamCount; ++i) host.ports[i] = factoryBank[12].values[i];
    host.run(64);
    // Bank and values are the ones of a fresh engine that selected 12:
    // neither program 0's nor 12's record took anything else.
    Engine reference;
    reference.selectProgram(12);
    EXPECT_EQ(host.savedEngineState(), stateOf(reference));
    // Out-of-range selections change nothing.
    host.run(64, {}, [this](LV2_Atom_Forge& forge) {
        forgeSelectProgramMessage(forge, host.urids(), 100);
    });
    EXPECT_EQ(host.ports[kPortProgram], 12.0f);
}

TEST_F(Lv2Effect, AStateFromTheEditorReplacesTheBankAndIsSentBack) {
    Engine edited;
    edited.program(9).name.set("Renamed nine");
    edited.selectProgram(9);
    edited.setParameter(kParamDrive, 0.875f);
    const std::vector<uint8_t> state = stateOf(edited);
    host.run(64, {}, [&](LV2_Atom_Forge& forge) {
        forgeEngineStateMessage(forge, host.urids(), state.data(), (uint32_t)state.size());
    });
    EXPECT_EQ(host.ports[kPortProgram], 9.0f);
    EXPECT_EQ(host.savedEngineState(), state);
    ASSERT_EQ(host.notifiedStates.size(), 1u) << "the editor hears of the new bank";
    EXPECT_EQ(host.notifiedStates[0], state);
}

TEST_F(Lv2Effect, StateSavedAndRestoredThroughLilvKeepsTheBankAndProgram) {
    Engine edited;
    edited.program(42).name.set("My program");
    edited.selectProgram(42);
    edited.setParameter(kParamCutoff, 0.3125f);
    const std::vector<uint8_t> state = stateOf(edited);
    host.run(64, {}, [&](LV2_Atom_Forge& forge) {
        forgeEngineStateMessage(forge, host.urids(), state.data(), (uint32_t)state.size());
    });
    // The host's ports follow what the editor wrote.
    for (int i = 0; i < kParamCount; ++i) host.ports[i] = edited.param(i);
    host.run(64);

    // The port values as a host saves them, beside the plug-in's state.
    struct PortValues {
        Lv2TestHost* host;
        LV2_URID floatType;
    } portValues{&host, host.urids().atomFloat};
    auto portValue = [](const char* symbol, void* data, uint32_t* size, uint32_t* type) {
        auto* given = static_cast<PortValues*>(data);
        for (int i = 0; i < kParamCount; ++i) {
            if (std::strcmp(symbol, lv2ParameterPorts[i].symbol) != 0) continue;
            *size = sizeof(float);
            *type = given->floatType;
            return static_cast<const void*>(&given->host->ports[i]);
        }
        *size = 0;
        *type = 0;
        return static_cast<const void*>(nullptr);
    };
    LilvState* saved = lilv_state_new_from_instance(
        host.plugin(), host.instance(), host.map(), nullptr, nullptr, nullptr, nullptr, portValue,
        &portValues, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    ASSERT_NE(saved, nullptr);
    // Through its text form, as a session file holds it.
    char* text = lilv_state_to_string(host.world(), host.map(), host.unmap(), saved,
                                      "urn:vornak:test-state", nullptr);
    ASSERT_NE(text, nullptr);
    LilvState* reloaded = lilv_state_new_from_string(host.world(), host.map(), text);
    lilv_free(text);
    lilv_state_free(saved);
    ASSERT_NE(reloaded, nullptr);

    ASSERT_TRUE(host.instantiate());
    lilv_state_restore(reloaded, host.instance(), nullptr, nullptr, 0, host.features());
    lilv_state_free(reloaded);
    // Ports the host still holds from elsewhere (here: the defaults) do
    // not undo the restored sound.
    host.run(64);
    EXPECT_EQ(host.ports[kPortProgram], 42.0f);
    EXPECT_EQ(host.savedEngineState(), state);
    Engine decoded;
    const std::vector<uint8_t> again = host.savedEngineState();
    ASSERT_EQ(decodeEngineState(decoded, again.data(), again.size()), EngineStateResult::applied);
    char name[32];
    decoded.program(42).name.copyTo(name, 27);
    EXPECT_STREQ(name, "My program");
    EXPECT_EQ(values().values[kParamCutoff], 0.3125f);
    // A port the host moves after the restore is applied again.
    host.ports[kParamCutoff] = 0.75f;
    host.run(64);
    EXPECT_EQ(values().values[kParamCutoff], 0.75f);
}

TEST_F(Lv2Effect, ADamagedOrForeignStateIsRefusedAndChangesNothing) {
    host.run(64, {{0, 0xC0, 3, 0}});
    const std::vector<uint8_t> before = host.savedEngineState();
    ASSERT_EQ(before.size(), kEngineStateSize);
    std::vector<uint8_t> damaged = before;
    damaged[200] ^= 0x40;  // a name byte: the checksum no longer fits
    std::vector<uint8_t> truncated(before.begin(), before.begin() + 100);
    std::vector<uint8_t> foreign = before;
    std::memcpy(foreign.data(), "XXXX", 4);
    const uint32_t chunk = host.urids().atomChunk;
    EXPECT_NE(host.restoreEngineState(damaged, chunk), LV2_STATE_SUCCESS);
    EXPECT_NE(host.restoreEngineState(truncated, chunk), LV2_STATE_SUCCESS);
    EXPECT_NE(host.restoreEngineState(foreign, chunk), LV2_STATE_SUCCESS);
    EXPECT_NE(host.restoreEngineState(before, host.urids().atomInt), LV2_STATE_SUCCESS);
    EXPECT_NE(host.restoreEngineState({'V', 'R', 'N'}, chunk), LV2_STATE_SUCCESS);
    host.run(64);
    EXPECT_EQ(host.savedEngineState(), before);
    EXPECT_EQ(host.ports[kPortProgram], 3.0f);
    // The same bytes undamaged are taken.
    EXPECT_EQ(host.restoreEngineState(before, chunk), LV2_STATE_SUCCESS);
}

TEST_F(Lv2Effect, MalformedEventsOnTheControlPortAreSkipped) {
    host.run(64, {}, [this](LV2_Atom_Forge& forge) {
        // An object of ours with a property of the wrong type, a short MIDI
        // event, a system message and a state chunk too short to be one.
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object(&forge, &frame, 0, host.urids().selectProgram);
        lv2_atom_forge_key(&forge, host.urids().propProgram);
        lv2_atom_forge_float(&forge, 5.0f);
        lv2_atom_forge_pop(&forge, &frame);
        lv2_atom_forge_frame_time(&forge, 1);
        const uint8_t shortMidi[1] = {0xB0};
        lv2_atom_forge_atom(&forge, 1, host.urids().midiEvent);
        lv2_atom_forge_write(&forge, shortMidi, 1);
        lv2_atom_forge_frame_time(&forge, 2);
        const uint8_t sysex[3] = {0xF0, 74, 1};
        lv2_atom_forge_atom(&forge, 3, host.urids().midiEvent);
        lv2_atom_forge_write(&forge, sysex, 3);
        lv2_atom_forge_frame_time(&forge, 3);
        const uint8_t tiny[4] = {'V', 'R', 'N', 'S'};
        forgeEngineStateMessage(forge, host.urids(), tiny, 4);
    });
    EXPECT_EQ(host.ports[kPortProgram], 0.0f);
    EXPECT_EQ(host.savedEngineState(), stateOf(Engine()));
}

}  // namespace

namespace {

// Whether every value is a normalized value a host may be shown.
bool allInUnitRange(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!(values[i] >= 0.0f && values[i] <= 1.0f)) return false;
    return true;
}

TEST_F(Lv2Effect, PortValuesOutsideZeroToOneAreStoredAsTheirLimitAndNaNIsNot) {
    struct Case {
        const char* what;
        float given, stored;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"above 1", 5.0f, 1.0f},
        {"huge", 1e30f, 1.0f},
        {"+inf", infinity, 1.0f},
        {"below 0", -3.0f, 0.0f},
        {"-inf", -infinity, 0.0f},
        {"NaN keeps what was stored", std::numeric_limits<float>::quiet_NaN(), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host.instantiate());
        host.ports[kParamCutoff] = 0.25f;
        host.run(64);
        host.ports[kParamCutoff] = c.given;
        host.run(64);
        const Lv2Message reported = values();
        EXPECT_EQ(reported.values[kParamCutoff], c.stored);
        Engine reference;
        reference.setParameter(kParamCutoff, c.stored);
        EXPECT_EQ(host.savedEngineState(), stateOf(reference)) << "the saved state";
    }
}

TEST_F(Lv2Effect, AControllerDataByteAbove127ReachesNoHostOrEditorOutsideZeroToOne) {
    // Data 0xFF is read as the engine reads it (Cutoff -1/128); the editor
    // and the output ports are told a value in range.
    host.run(256, {{0, 0xB0, 74, 0xFF}, {10, 0xB0, 71, 0xFF}});
    const Lv2Message* reported = lastValues();
    ASSERT_NE(reported, nullptr);
    EXPECT_TRUE(allInUnitRange(reported->values, kParamCount));
    EXPECT_EQ(reported->values[kParamCutoff], 0.0f);
    for (int block = 0; block < 20; ++block) host.run(256);
    EXPECT_TRUE(allInUnitRange(&host.ports[kPortSmoothedCutoff], 2))
        << "smoothed cutoff, resonance";
    Engine reference;
    reference.queueMidiMessage(0xB0, 74, -1, 0);
    float silence[2][256] = {};
    const float* in[2] = {silence[0], silence[1]};
    float* out[2] = {silence[0], silence[1]};
    reference.process(in, out, 256);
    EXPECT_EQ(reference.param(kParamCutoff), -0.0078125f) << "the engine's reading stays";
}

// A host whose control sequence declares more bytes than its buffer holds,
// with its buffer size as buf-size:sequenceSize: the DSP reads and writes
// none of the bytes after the buffer (the sanitizer build would see it).
TEST_F(Lv2Effect, TheControlSequenceIsReadNoFurtherThanTheHostsSequenceSize) {
    constexpr uint32_t kBufferBytes = 64;
    const int32_t sequenceSize = (int32_t)kBufferBytes;
    LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, host.map()->map(host.map()->handle, LV2_BUF_SIZE__sequenceSize),
         sizeof(int32_t), host.urids().atomInt, &sequenceSize},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    const LV2_Feature* features[] = {host.features()[0], &optionsFeature, nullptr};
    LilvInstance* instance = lilv_plugin_instantiate(host.plugin(), 44100.0, features);
    ASSERT_NE(instance, nullptr);

    // Exactly 64 bytes each, on the heap.
    auto control = std::make_unique<uint64_t[]>(kBufferBytes / 8);
    auto notify = std::make_unique<uint64_t[]>(kBufferBytes / 8);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, host.map());
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(control.get()), kBufferBytes);
    LV2_Atom_Forge_Frame sequence;
    ASSERT_TRUE(lv2_atom_forge_sequence_head(&forge, &sequence, 0));
    const uint8_t cutoff[3] = {0xB0, 74, 32};
    ASSERT_TRUE(lv2_atom_forge_frame_time(&forge, 0));
    ASSERT_TRUE(lv2_atom_forge_atom(&forge, 3, host.urids().midiEvent));
    ASSERT_TRUE(lv2_atom_forge_write(&forge, cutoff, 3));
    lv2_atom_forge_pop(&forge, &sequence);
    auto* controlAtom = reinterpret_cast<LV2_Atom_Sequence*>(control.get());
    controlAtom->atom.size = 16000;  // the host's lie
    auto* notifyAtom = reinterpret_cast<LV2_Atom_Sequence*>(notify.get());
    notifyAtom->atom.type = 0;
    notifyAtom->atom.size = 16000;

    float ports[kPortCount] = {};
    for (int i = 0; i < kParamCount; ++i) ports[i] = lv2PresetPortValue(0, i);
    std::vector<float> audio[4];
    for (uint32_t port = 0; port < kPortCount; ++port) {
        void* data = &ports[port];
        if (port >= kPortInLeft && port <= kPortOutRight) {
            audio[port - kPortInLeft].assign(256, 0.0f);
            data = audio[port - kPortInLeft].data();
        } else if (port == kPortControl) {
            data = control.get();
        } else if (port == kPortNotify) {
            data = notify.get();
        }
        lilv_instance_connect_port(instance, port, data);
    }
    lilv_instance_activate(instance);
    lilv_instance_run(instance, 256);
    lilv_instance_deactivate(instance);

    // The event inside the buffer was read; what the DSP wrote fits it.
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
    std::vector<uint8_t> saved;
    state->save(
        lilv_instance_get_handle(instance),
        [](LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t, uint32_t) {
            const auto* bytes = static_cast<const uint8_t*>(value);
            static_cast<std::vector<uint8_t>*>(handle)->assign(bytes, bytes + size);
            return LV2_STATE_SUCCESS;
        },
        &saved, 0, features);
    lilv_instance_free(instance);
    Engine reference;
    reference.setParameter(kParamCutoff, 32.0f / 128.0f);
    EXPECT_EQ(saved, stateOf(reference));
    EXPECT_LE(sizeof(LV2_Atom) + notifyAtom->atom.size, kBufferBytes);
}

}  // namespace
