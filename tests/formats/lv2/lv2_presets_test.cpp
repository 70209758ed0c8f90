// The factory presets as the bundle's Turtle describes them and as a host
// loads them through lilv: the type ports' defaults and preset values are
// scale points that play the program's entries, the unused parameters are
// not offered, and restoring a factory preset makes its program current in
// the DSP and in the editor's controller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "formats/lv2/lv2_ui.h"
#include "tests/formats/lv2/lv2_test_host.h"

namespace {

std::string presetUri(int program) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", program);
    return std::string(VORNAK_LV2_URI "#preset-") + text;
}

// The preset's state as lilv reads it from the bundle.
LilvState* loadPreset(Lv2TestHost& host, int program) {
    LilvNode* uri = lilv_new_uri(host.world(), presetUri(program).c_str());
    lilv_world_load_resource(host.world(), uri);
    LilvState* state = lilv_state_new_from_world(host.world(), host.map(), uri);
    lilv_node_free(uri);
    return state;
}

int parameterIndexOf(const char* symbol) {
    for (int i = 0; i < kParamCount; ++i)
        if (std::strcmp(symbol, lv2ParameterPorts[i].symbol) == 0) return i;
    return -1;
}

// The entry a type port's value plays.
int entryPlayed(Lv2ParameterKind kind, float value) {
    return kind == Lv2ParameterKind::filterType ? filterTypePlayed(value)
                                                : distortionTypePlayed(value);
}

TEST(Lv2Presets, TypePortDefaultsAndPresetValuesAreScalePointsOfTheProgramsEntries) {
    Lv2TestHost host;
    std::vector<float> defaults(kPortCount);
    lilv_plugin_get_port_ranges_float(host.plugin(), nullptr, nullptr, defaults.data());
    LilvNode* notOnGui = lilv_new_uri(host.world(), "http://lv2plug.in/ns/ext/port-props#notOnGUI");
    for (int index = 0; index < kParamCount; ++index) {
        const Lv2ParameterKind kind = lv2ParameterPorts[index].kind;
        const LilvPort* port = lilv_plugin_get_port_by_index(host.plugin(), (uint32_t)index);
        EXPECT_EQ(lilv_port_has_property(host.plugin(), port, notOnGui),
                  kind == Lv2ParameterKind::unused)
            << "only the unused parameters are kept off a host's controls: " << index;
        if (kind != Lv2ParameterKind::filterType && kind != Lv2ParameterKind::distortionType)
            continue;
        SCOPED_TRACE(lv2ParameterPorts[index].symbol);
        std::vector<float> points;
        LilvScalePoints* scalePoints = lilv_port_get_scale_points(host.plugin(), port);
        LILV_FOREACH(scale_points, i, scalePoints)
        points.push_back(
            lilv_node_as_float(lilv_scale_point_get_value(lilv_scale_points_get(scalePoints, i))));
        lilv_scale_points_free(scalePoints);
        ASSERT_FALSE(points.empty());
        auto isPoint = [&points](float value) {
            for (float point : points)
                if (point == value) return true;
            return false;
        };
        EXPECT_TRUE(isPoint(defaults[(size_t)index])) << "the default " << defaults[(size_t)index];
        EXPECT_EQ(entryPlayed(kind, defaults[(size_t)index]),
                  entryPlayed(kind, factoryBank[0].values[index]));

        for (int program = 0; program < kProgramCount; ++program) {
            LilvState* state = loadPreset(host, program);
            ASSERT_NE(state, nullptr) << program;
            struct Found {
                int index;
                float value = -1;
            } found{index};
            lilv_state_emit_port_values(
                state,
                [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
                    auto* wanted = static_cast<Found*>(data);
                    if (parameterIndexOf(symbol) == wanted->index && size == sizeof(float))
                        std::memcpy(&wanted->value, value, sizeof(float));
                },
                &found);
            lilv_state_free(state);
            EXPECT_TRUE(isPoint(found.value)) << "preset " << program << " stores " << found.value;
            EXPECT_EQ(entryPlayed(kind, found.value),
                      entryPlayed(kind, factoryBank[program].values[index]))
                << "preset " << program << " plays its program's entry";
        }
    }
    lilv_node_free(notOnGui);
}

// The editor's controller without a window, told what the host tells an
// editor: the port values a preset sets as the host sets them, and the
// DSP's output ports and notifications after each block. What the editor
// writes reaches the DSP with the next block.
struct HostWithEditor {
    HostWithEditor() : ui(write, this, host.map()) {}

    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer) {
        auto* self = static_cast<HostWithEditor*>(controller);
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        if (format == 0 && port < (uint32_t)kParamCount && size == sizeof(float))
            std::memcpy(&self->host.ports[port], buffer, sizeof(float));
        else if (port == kPortControl)
            self->messages.emplace_back(bytes, bytes + size);
    }

    // The editor's messages in this block's control sequence.
    void runWithMessages() {
        host.run(64, {}, [this](LV2_Atom_Forge& forge) {
            for (size_t m = 0; m < messages.size(); ++m) {
                if (m) lv2_atom_forge_frame_time(&forge, 0);
                lv2_atom_forge_write(&forge, messages[m].data(), (uint32_t)messages[m].size());
            }
        });
        messages.clear();
    }

    void runAndNotify() {
        host.run(64);
        for (const std::vector<uint8_t>& atom : host.notifiedAtoms)
            ui.portEvent(kPortNotify, (uint32_t)atom.size(), host.urids().atomEventTransfer,
                         atom.data());
        ui.portEvent(kPortProgram, sizeof(float), 0, &host.ports[kPortProgram]);
    }

    // A preset as jalv and Ardour load one: the state restored first, then
    // each port value set and passed on to the editor at once.
    void restore(LilvState* state, bool withPorts) {
        auto setPort = [](const char* symbol, void* data, const void* value, uint32_t size,
                          uint32_t) {
            auto* self = static_cast<HostWithEditor*>(data);
            const int index = parameterIndexOf(symbol);
            if (index < 0 || size != sizeof(float)) return;
            std::memcpy(&self->host.ports[index], value, sizeof(float));
            self->ui.portEvent((uint32_t)index, sizeof(float), 0, value);
        };
        lilv_state_restore(state, host.instance(), withPorts ? +setPort : nullptr, this, 0,
                           host.features());
    }

    Lv2TestHost host;
    std::vector<std::vector<uint8_t>> messages;
    Lv2Ui ui;
};

std::vector<uint8_t> stateOf(const Engine& engine) {
    std::vector<uint8_t> bytes(kEngineStateSize);
    encodeEngineState(engine, bytes);
    return bytes;
}

TEST(Lv2Presets, AFactoryPresetMakesItsProgramCurrentInTheDspAndTheEditor) {
    struct Case {
        const char* what;
        int via, from, preset;  // the editor selects via, then from
    };
    const Case cases[] = {
        {"from program 0", 0, 0, 7},
        {"from program 12 (distortion 0) after 2 (distortion 1) to 19", 2, 12, 19},
        {"its own program again", 3, 3, 3},
        {"program 0's preset from program 40", 75, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostWithEditor rig;
        ASSERT_TRUE(rig.host.instantiate());
        // The editor opens (asks for the state), the user picks c.from:
        // the editor writes the type ports as scale points, which leave the
        // DSP's record of c.from as it is.
        rig.host.run(64, {}, [&](LV2_Atom_Forge& forge) {
            forgeStateRequestMessage(forge, rig.host.urids());
        });
        for (int program : {c.via, c.from}) {
            rig.ui.selectProgram(program);
            for (int i = 0; i < kParamCount; ++i)
                EXPECT_EQ(rig.host.ports[i], lv2PresetPortValue(program, i)) << "port " << i;
            rig.runWithMessages();
            rig.runAndNotify();
        }
        ASSERT_EQ(rig.ui.currentProgram(), c.from);
        Engine before;
        before.selectProgram(c.from);
        EXPECT_EQ(rig.host.savedEngineState(), stateOf(before));

        LilvState* preset = loadPreset(rig.host, c.preset);
        ASSERT_NE(preset, nullptr);
        rig.restore(preset, true);
        lilv_state_free(preset);
        rig.runAndNotify();
        rig.runAndNotify();

        EXPECT_EQ(rig.host.ports[kPortProgram], (float)c.preset) << "the program port";
        Engine reference;
        reference.selectProgram(c.preset);
        EXPECT_EQ(rig.host.savedEngineState(), stateOf(reference))
            << "the DSP holds the factory bank with the preset's program current";
        EXPECT_EQ(rig.ui.currentProgram(), c.preset) << "the editor's program menu";
        char name[32];
        rig.ui.programName(rig.ui.currentProgram(), name, 25);
        EXPECT_STREQ(name, factoryBank[c.preset].name);
        EXPECT_EQ(stateOf(rig.ui.modelEngine()), stateOf(reference))
            << "the editor's copy of the bank, which a saved bank or program file holds";
    }
}

TEST(Lv2Presets, PortsThatDifferFromTheFactoryPresetAreAppliedToItsProgram) {
    // Our host library, for a new sample rate, restores the preset's state
    // into a new instance and keeps its ports: a value set after the
    // preset stays set.
    HostWithEditor rig;
    ASSERT_TRUE(rig.host.instantiate());
    LilvState* preset = loadPreset(rig.host, 40);
    ASSERT_NE(preset, nullptr);
    for (int i = 0; i < kParamCount; ++i) rig.host.ports[i] = lv2PresetPortValue(40, i);
    rig.host.ports[kParamCutoff] = 0.2f;
    rig.restore(preset, false);
    lilv_state_free(preset);
    rig.host.run(64);
    Engine reference;
    reference.selectProgram(40);
    reference.setParameter(kParamCutoff, 0.2f);
    EXPECT_EQ(rig.host.ports[kPortProgram], 40.0f);
    EXPECT_EQ(rig.host.savedEngineState(), stateOf(reference));
}

}  // namespace
