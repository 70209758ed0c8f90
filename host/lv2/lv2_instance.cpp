/*
 * Hosts one plug-in of an LV2 bundle through lilv. open resolves the path, loads the bundle, sorts
 * the ports by kind, lists the presets and makes a first instance at 44100 Hz. The values in ports
 * are the shared state: the instance is connected to their addresses, so parameters, presets and
 * the plug-in meet there. start activates the instance, replacing it first when the rate differs,
 * and process connects the audio buffers, fills the atom buffers and runs one block.
 */
#include "host/lv2/lv2_instance.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace {

// Every atom port's buffer: room for a block's MIDI and a plug-in's news.
constexpr size_t kAtomBufferBytes = 65536;

// Numbers each distinct URI for the instance's life: the first gets 1, the next 2, and a repeated
// one its old number. 0 is never given, as LV2 reserves it for a failed mapping.
class UridMap {
public:
    LV2_URID map(const char* uri) {
        const auto found = ids.find(uri);
        if (found != ids.end()) return found->second;
        uris.emplace_back(uri);
        const auto id = (LV2_URID)uris.size();
        ids.emplace(uris.back(), id);
        return id;
    }
    // An id is the place in uris plus one, so id 1 reads uris[0]; 0 and ids past the end give
    // null.
    const char* unmap(LV2_URID id) const {
        return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
    }

private:
    std::vector<std::string> uris;
    std::unordered_map<std::string, LV2_URID> ids;
};

// The place of a Port in ports is its LV2 port index. For a control port, value is the very memory
// the plug-in reads or writes. lilvPort belongs to the world and is not freed here.
struct Port {
    enum class Kind { controlIn, controlOut, audioIn, audioOut, atomIn, atomOut, other } kind;
    std::string symbol, name;
    float value = 0;  // control ports
    const LilvPort* lilvPort = nullptr;
};

struct Preset {
    std::string uri, label;
};

// For nodes the caller owns. Nodes that lilv only lends, such as a plug-in's URI or the entries of
// a list, must not go into a Node, or they would be freed twice.
struct NodeDeleter {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

std::string text(const LilvNode* node) {
    return node ? std::string(lilv_node_as_string(node)) : std::string();
}

class Lv2Instance : public PluginInstance {
public:
    // The instance goes before the world, which holds the plug-in data it was made from. Either
    // pointer may be null after an open that failed halfway.
    ~Lv2Instance() override {
        if (instance) {
            if (active) lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
        if (world) lilv_world_free(world);
    }

    bool open(const std::string& path, std::string& error);

    std::string formatName() const override { return "LV2"; }
    std::string pluginId() override { return text(lilv_plugin_get_uri(plugin)); }
    std::string effectName() override {
        Node name(lilv_plugin_get_name(plugin));
        return text(name.get());
    }
    int numInputs() override { return (int)audioIns.size(); }
    int numOutputs() override { return (int)audioOuts.size(); }
    int numParameters() override { return (int)controls.size(); }
    std::string parameterName(int index) override {
        return isParameter(index) ? ports[controls[(size_t)index]].name : std::string();
    }
    std::string parameterLabel(int index) override;
    std::string parameterDisplay(int index) override;
    // Parameters here are plain port values in the plug-in's own units, not normalized to 0 to 1.
    float parameter(int index) override {
        return isParameter(index) ? ports[controls[(size_t)index]].value : 0.0f;
    }
    void setParameter(int index, float value) override {
        if (isParameter(index)) ports[controls[(size_t)index]].value = value;
    }
    int numPrograms() override { return (int)presets.size(); }
    std::vector<std::string> programNames() override {
        std::vector<std::string> names;
        for (const Preset& preset : presets) names.push_back(preset.label);
        return names;
    }
    void selectProgram(int index) override;
    int currentProgram() override { return current; }
    std::string describe(bool displayAvailable) override;
    void start(float sampleRate, int32_t maxBlockFrames) override;
    void stop() override {
        if (instance && active) lilv_instance_deactivate(instance);
        active = false;
    }
    bool process(const float* const* inputs, float* const* outputs, int32_t frames,
                 std::span<const InstanceMidi> events) override;

private:
    bool isParameter(int index) const { return index >= 0 && (size_t)index < controls.size(); }
    bool instantiate(double rate);
    bool restorePreset(size_t index, bool withPorts);
    void setPortValue(const char* symbol, const void* value, uint32_t size, uint32_t type);

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    bool active = false;
    double instanceRate = 0;
    std::string bundlePath;
    int32_t maxFrames = 0;
    int current = 0;
    int presetWithState = -1;  // the last preset restored, if it carried state

    UridMap urids;
    // The plug-in gets pointers to these members through features, so they must stay in place as
    // long as the instance lives.
    LV2_URID_Map mapFeature{};
    LV2_URID_Unmap unmapFeature{};
    LV2_Feature mapEntry{}, unmapEntry{};
    const LV2_Feature* features[3] = {};
    LV2_URID atomSequence = 0, atomChunk = 0, midiEvent = 0;

    // Must not be resized once an instance exists, because the instance holds the addresses of the
    // values; the same goes for atomBuffers.
    std::vector<Port> ports;
    // Indices into ports, in port order. Parameter n is port controls[n], and process pairs
    // audioIns[c] with inputs[c].
    std::vector<size_t> controls, audioIns, audioOuts;
    std::vector<std::vector<uint64_t>> atomBuffers;  // per port, 8-byte aligned
    std::vector<Preset> presets;
};

bool Lv2Instance::open(const std::string& path, std::string& error) {
    std::string wantedUri;
    std::string folder = path;
    // Splits off an optional plug-in URI: /p/amp.lv2#urn:x gives the folder /p/amp.lv2 and the URI
    // urn:x. Adding 4 keeps the .lv2, adding 5 also passes the #.
    const size_t mark = path.find(".lv2#");
    if (mark != std::string::npos) {
        folder = path.substr(0, mark + 4);
        wantedUri = path.substr(mark + 5);
    }
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        error = folder + ": not an LV2 bundle folder";
        return false;
    }
    bundlePath = absolute.lexically_normal().string();
    // lilv expects a bundle path with a closing slash, and the comparison of bundle URIs below
    // needs the same form.
    if (bundlePath.back() != '/') bundlePath += '/';

    // The lambdas capture nothing, so they convert to the C function pointers LV2 wants and get
    // urids back as the handle.
    mapFeature = {&urids, [](LV2_URID_Map_Handle handle, const char* uri) {
                      return static_cast<UridMap*>(handle)->map(uri);
                  }};
    unmapFeature = {&urids, [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
                        return static_cast<UridMap*>(handle)->unmap(id);
                    }};
    mapEntry = {LV2_URID__map, &mapFeature};
    unmapEntry = {LV2_URID__unmap, &unmapFeature};
    features[0] = &mapEntry;
    features[1] = &unmapEntry;
    features[2] = nullptr;
    atomSequence = urids.map(LV2_ATOM__Sequence);
    atomChunk = urids.map(LV2_ATOM__Chunk);
    midiEvent = urids.map(LV2_MIDI__MidiEvent);

    world = lilv_world_new();
    // Only the LV2 vocabularies installed on the system (their Turtle, which
    // describes the port and extension classes) and this bundle: no other
    // plug-in folder is scanned.
    lilv_world_load_specifications(world);
    lilv_world_load_plugin_classes(world);
    Node bundle(lilv_new_file_uri(world, nullptr, bundlePath.c_str()));
    lilv_world_load_bundle(world, bundle.get());

    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    std::vector<const LilvPlugin*> inBundle;
    LILV_FOREACH(plugins, i, all) {
        const LilvPlugin* candidate = lilv_plugins_get(all, i);
        if (lilv_node_equals(lilv_plugin_get_bundle_uri(candidate), bundle.get()))
            inBundle.push_back(candidate);
    }
    // With a URI the matching plug-in is taken. Without one the bundle must hold exactly one, so
    // that several are listed in the error instead of one being picked by chance.
    for (const LilvPlugin* candidate : inBundle)
        if (wantedUri.empty() ? inBundle.size() == 1
                              : text(lilv_plugin_get_uri(candidate)) == wantedUri)
            plugin = candidate;
    if (!plugin) {
        if (inBundle.empty())
            error = folder + ": the bundle describes no plug-in";
        else if (!wantedUri.empty())
            error = folder + ": the bundle has no plug-in " + wantedUri;
        else {
            error =
                folder + ": the bundle has several plug-ins; name one as " + folder + "#<URI> of:";
            for (const LilvPlugin* candidate : inBundle) {
                error += ' ';
                error += text(lilv_plugin_get_uri(candidate));
            }
        }
        return false;
    }

    Node inputClass(lilv_new_uri(world, LV2_CORE__InputPort));
    Node outputClass(lilv_new_uri(world, LV2_CORE__OutputPort));
    Node controlClass(lilv_new_uri(world, LV2_CORE__ControlPort));
    Node audioClass(lilv_new_uri(world, LV2_CORE__AudioPort));
    Node atomClass(lilv_new_uri(world, LV2_ATOM__AtomPort));
    Node optional(lilv_new_uri(world, LV2_CORE__connectionOptional));
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    ports.resize(count);
    atomBuffers.resize(count);
    std::vector<float> defaults(count, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    for (uint32_t index = 0; index < count; ++index) {
        const LilvPort* lilvPort = lilv_plugin_get_port_by_index(plugin, index);
        Port& port = ports[index];
        port.lilvPort = lilvPort;
        port.symbol = text(lilv_port_get_symbol(plugin, lilvPort));
        Node name(lilv_port_get_name(plugin, lilvPort));
        port.name = text(name.get());
        const bool in = lilv_port_is_a(plugin, lilvPort, inputClass.get());
        const bool out = lilv_port_is_a(plugin, lilvPort, outputClass.get());
        port.kind = Port::Kind::other;
        if (lilv_port_is_a(plugin, lilvPort, controlClass.get())) {
            port.kind = in ? Port::Kind::controlIn : Port::Kind::controlOut;
            // lilv gives NaN for a port without a default, and this keeps it from reaching the
            // plug-in.
            port.value = std::isnan(defaults[index]) ? 0.0f : defaults[index];
            if (in) controls.push_back(index);
        } else if (lilv_port_is_a(plugin, lilvPort, audioClass.get())) {
            port.kind = in ? Port::Kind::audioIn : Port::Kind::audioOut;
            (in ? audioIns : audioOuts).push_back(index);
        } else if (lilv_port_is_a(plugin, lilvPort, atomClass.get()) && (in || out)) {
            port.kind = in ? Port::Kind::atomIn : Port::Kind::atomOut;
            // 65536 bytes make 8192 words of 64 bits, whose type gives the alignment atoms need.
            // The buffers of other ports stay empty.
            atomBuffers[index].assign(kAtomBufferBytes / 8, 0);
        } else if (!lilv_port_has_property(plugin, lilvPort, optional.get())) {
            // Only a port marked connectionOptional may be of an unknown kind, because instantiate
            // connects such a port to null.
            error = folder + ": port " + port.symbol + " is of a kind this host cannot connect";
            return false;
        }
    }
    // Having no audio input is accepted, as with an instrument, but one or two outputs are
    // required.
    if (audioOuts.empty() || audioOuts.size() > 2 || audioIns.size() > 2) {
        error = folder + ": not a mono or stereo audio plug-in";
        return false;
    }

    Node presetClass(lilv_new_uri(world, LV2_PRESETS__Preset));
    Node labelPredicate(lilv_new_uri(world, LILV_NS_RDFS "label"));
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass.get());
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // A bundle's index may do no more than name a preset, so the preset's own data is loaded
        // before its label is looked up. Without a label the entry keeps an empty one.
        lilv_world_load_resource(world, preset);
        LilvNodes* labels = lilv_world_find_nodes(world, preset, labelPredicate.get(), nullptr);
        Preset entry{text(preset), labels ? text(lilv_nodes_get_first(labels)) : std::string()};
        lilv_nodes_free(labels);
        presets.push_back(entry);
    }
    lilv_nodes_free(related);
    // Sorting by URI makes the program numbers independent of the order in which lilv returns the
    // presets.
    std::sort(presets.begin(), presets.end(),
              [](const Preset& a, const Preset& b) { return a.uri < b.uri; });

    // Shows early whether the plug-in can be created, and gives selectProgram an instance to
    // restore into before start. A start at 44100 Hz then keeps this instance.
    if (!instantiate(44100.0)) {
        error = folder + ": the plug-in could not be instantiated";
        return false;
    }
    return true;
}

// Connects all but the audio ports, whose buffers are known only per block. Control values live in
// ports, outside the instance, so they carry over to a new one. On failure instance is null, and
// process then returns false.
bool Lv2Instance::instantiate(double rate) {
    if (instance) lilv_instance_free(instance);
    instance = lilv_plugin_instantiate(plugin, rate, features);
    instanceRate = rate;
    active = false;
    if (!instance) return false;
    for (uint32_t index = 0; index < ports.size(); ++index) {
        Port& port = ports[index];
        if (port.kind == Port::Kind::controlIn || port.kind == Port::Kind::controlOut)
            lilv_instance_connect_port(instance, index, &port.value);
        else if (port.kind == Port::Kind::atomIn || port.kind == Port::Kind::atomOut)
            lilv_instance_connect_port(instance, index, atomBuffers[index].data());
        else if (port.kind == Port::Kind::other)
            lilv_instance_connect_port(instance, index, nullptr);
    }
    return true;
}

// Receives a preset's port values from lilv and stores them as float. Input controls with the same
// symbol are set; a type other than float, double or 32-bit integer leaves the port as it was.
// Size is tested along with type, so that memcpy copies just what lilv gave, whatever its
// alignment.
void Lv2Instance::setPortValue(const char* symbol, const void* value, uint32_t size,
                               uint32_t type) {
    for (Port& port : ports) {
        if (port.kind != Port::Kind::controlIn || port.symbol != symbol) continue;
        if (size == sizeof(float) && type == urids.map(LV2_ATOM__Float))
            std::memcpy(&port.value, value, sizeof(float));
        else if (size == sizeof(double) && type == urids.map(LV2_ATOM__Double)) {
            double wide;
            std::memcpy(&wide, value, sizeof wide);
            port.value = (float)wide;
        } else if (size == sizeof(int32_t) && type == urids.map(LV2_ATOM__Int)) {
            int32_t whole;
            std::memcpy(&whole, value, sizeof whole);
            port.value = (float)whole;
        }
    }
}

// Selecting a preset restores both ports and internal state. start asks for the internal state
// alone, so that parameter changes made after the selection survive a new sample rate;
// presetWithState then keeps its value.
bool Lv2Instance::restorePreset(size_t index, bool withPorts) {
    Node uri(lilv_new_uri(world, presets[index].uri.c_str()));
    LilvState* state = lilv_state_new_from_world(world, &mapFeature, uri.get());
    if (!state) return false;
    // Properties are what a preset stores beyond port values. A preset with none needs no second
    // restore when the instance is replaced.
    const bool hasState = lilv_state_get_num_properties(state) > 0;
    auto setter = [](const char* symbol, void* self, const void* value, uint32_t size,
                     uint32_t type) {
        static_cast<Lv2Instance*>(self)->setPortValue(symbol, value, size, type);
    };
    // The plus turns the lambda into a function pointer, giving both branches of the conditional a
    // common type. With a null setter lilv leaves the ports alone.
    lilv_state_restore(state, instance, withPorts ? +setter : nullptr, this, 0, features);
    lilv_state_free(state);
    if (withPorts) presetWithState = hasState ? (int)index : -1;
    return true;
}

// An index out of range or a preset that cannot be read leaves current as it was.
void Lv2Instance::selectProgram(int index) {
    if (index < 0 || (size_t)index >= presets.size()) return;
    if (restorePreset((size_t)index, true)) current = index;
}

// Shows the part of the unit's URI after the last #, so one ending in units#db gives db. A URI
// without # is shown whole, and a port without a unit gives an empty label.
std::string Lv2Instance::parameterLabel(int index) {
    if (!isParameter(index)) return {};
    Node unitPredicate(lilv_new_uri(world, "http://lv2plug.in/ns/extensions/units#unit"));
    LilvNodes* units =
        lilv_port_get_value(plugin, ports[controls[(size_t)index]].lilvPort, unitPredicate.get());
    std::string unit;
    if (units) {
        const std::string uri = text(lilv_nodes_get_first(units));
        const size_t hash = uri.rfind('#');
        unit = hash == std::string::npos ? uri : uri.substr(hash + 1);
    }
    lilv_nodes_free(units);
    return unit;
}

// A scale point's label replaces the number when its value equals the port's exactly; if several
// match, the last one wins. Otherwise %g prints up to six significant digits, such as 0.5 or
// 0.333333.
std::string Lv2Instance::parameterDisplay(int index) {
    if (!isParameter(index)) return {};
    const Port& port = ports[controls[(size_t)index]];
    std::string shown;
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, port.lilvPort);
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        if (lilv_node_as_float(lilv_scale_point_get_value(point)) == port.value)
            shown = text(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    if (!shown.empty()) return shown;
    char number[32];
    std::snprintf(number, sizeof number, "%g", (double)port.value);
    return number;
}

std::string Lv2Instance::describe(bool /*displayAvailable*/) {
    std::string lines;
    auto line = [&lines](const char* name, const std::string& value) {
        char head[32];
        std::snprintf(head, sizeof head, "%-20s", (std::string(name) + ":").c_str());
        lines += head + value + "\n";
    };
    line("Format", "LV2");
    line("URI", pluginId());
    line("Bundle", bundlePath);
    // lilv allocates the parsed path, so it is released with lilv_free once its text has been
    // copied. A null path is shown as an empty text.
    char* binaryPath =
        lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(plugin)), nullptr);
    line("Binary", binaryPath ? binaryPath : "");
    lilv_free(binaryPath);
    line("Name", effectName());
    Node author(lilv_plugin_get_author_name(plugin));
    line("Author", text(author.get()));
    line("Audio",
         std::to_string(audioIns.size()) + " in, " + std::to_string(audioOuts.size()) + " out");
    line("Parameters", std::to_string(controls.size()));
    line("Presets", std::to_string(presets.size()));
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    std::string uiText;
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        const LilvNodes* classes = lilv_ui_get_classes(ui);
        std::string uiClass = classes ? text(lilv_nodes_get_first(classes)) : std::string();
        const size_t hash = uiClass.rfind('#');
        if (hash != std::string::npos) uiClass = uiClass.substr(hash + 1);
        if (!uiText.empty()) uiText += ", ";
        uiText += uiClass;
    }
    lilv_uis_free(uis);
    line("Editor", uiText.empty() ? "none" : uiText);
    return lines;
}

void Lv2Instance::start(float sampleRate, int32_t maxBlockFrames) {
    maxFrames = maxBlockFrames;
    if ((double)sampleRate != instanceRate) {
        // A new rate needs a new instance; a preset's state goes with it,
        // the ports keep their values.
        if (instantiate((double)sampleRate) && presetWithState >= 0)
            restorePreset((size_t)presetWithState, false);
    }
    // For an instance that is already active, a repeated start at the same rate changes only
    // maxFrames.
    if (instance && !active) {
        lilv_instance_activate(instance);
        active = true;
    }
}

bool Lv2Instance::process(const float* const* inputs, float* const* outputs, int32_t frames,
                          std::span<const InstanceMidi> events) {
    if (!instance || !active || frames < 0 || frames > maxFrames) return false;
    // The caller's buffers may differ from block to block, so they are connected before each run.
    // inputs and outputs must have at least as many channels as numInputs and numOutputs report.
    for (size_t c = 0; c < audioIns.size(); ++c)
        lilv_instance_connect_port(instance, (uint32_t)audioIns[c], const_cast<float*>(inputs[c]));
    for (size_t c = 0; c < audioOuts.size(); ++c)
        lilv_instance_connect_port(instance, (uint32_t)audioOuts[c], outputs[c]);
    bool midiGiven = false;
    for (size_t index = 0; index < ports.size(); ++index) {
        // Of use for atom ports only; the other ports have empty buffers, and the branches below
        // pass them by.
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atomBuffers[index].data());
        if (ports[index].kind == Port::Kind::atomOut) {
            sequence->atom.type = 0;
            // For an output the size tells the plug-in how much room it has: 65536 less the 8-byte
            // atom header is 65528. It is set before each run because the plug-in replaces it with
            // the size of what it wrote.
            sequence->atom.size = (uint32_t)(kAtomBufferBytes - sizeof(LV2_Atom));
        } else if (ports[index].kind == Port::Kind::atomIn) {
            sequence->atom.type = atomSequence;
            // An empty sequence counts just its 8-byte body header, and each append adds to this.
            // Starting anew in every block keeps old events from being played again.
            sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
            sequence->body.unit = 0;
            sequence->body.pad = 0;
            // The MIDI goes to the first atom input only.
            if (midiGiven) continue;
            midiGiven = true;
            for (const InstanceMidi& midi : events) {
                // The MIDI bytes must directly follow the event header, since the append copies
                // both as one run of memory.
                struct {
                    LV2_Atom_Event event;
                    uint8_t bytes[8];
                } message{};
                message.event.time.frames = midi.frame;
                message.event.body.type = midiEvent;
                message.event.body.size = 3;
                message.bytes[0] = midi.status;
                message.bytes[1] = midi.data1;
                message.bytes[2] = midi.data2;
                // A message takes 16 bytes of header and 3 of MIDI, padded to 24, so (65528 - 8) /
                // 24 = 2730 fit. After the first that does not, the rest of the block's messages
                // are dropped.
                if (!lv2_atom_sequence_append_event(
                        sequence, (uint32_t)(kAtomBufferBytes - sizeof(LV2_Atom)), &message.event))
                    break;
            }
        }
    }
    lilv_instance_run(instance, (uint32_t)frames);
    return true;
}

}  // namespace

// Judges the text alone, without looking at the disk. Closing slashes are ignored, so /p/amp.lv2/
// passes, as does /p/amp.lv2#urn:x. A bare .lv2 does not, because something must come before it.
bool isLv2BundlePath(const std::string& path) {
    std::string folder = path;
    const size_t mark = path.find(".lv2#");
    if (mark != std::string::npos) folder = path.substr(0, mark + 4);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".lv2") == 0;
}

// A failed open drops the instance, whose destructor releases the world if one was made.
std::unique_ptr<PluginInstance> openLv2Instance(const std::string& path, std::string& error) {
    auto instance = std::make_unique<Lv2Instance>();
    if (!instance->open(path, error)) return nullptr;
    return instance;
}
