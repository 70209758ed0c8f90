/*
 * Drives one plug-in instance the way a host would, block by block, and keeps what it sends back.
 * The constructor sets up the URID map and looks the plug-in up in the bundle; instantiate() must
 * then succeed before run() or the two state methods, which all work on its instance. Port values,
 * audio and atoms pass through members whose addresses the plug-in holds, so a value put into
 * ports is seen by the next run().
 */
#include "tests/formats/lv2/lv2_test_host.h"

#include <cstring>

namespace {

// Size in bytes of each atom buffer. The buffers are vectors of 65536 / 8 = 8192 uint64_t, which
// gives atoms the 8-byte alignment they need.
constexpr size_t kAtomBytes = 65536;

}  // namespace

Lv2TestHost::Lv2TestHost() : controlBuffer(kAtomBytes / 8), notifyBuffer(kAtomBytes / 8) {
    mapFeature.handle = this;
    mapFeature.map = [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
        auto* self = static_cast<Lv2TestHost*>(handle);
        const auto found = self->uriIds.find(uri);
        if (found != self->uriIds.end()) return found->second;
        self->uris.emplace_back(uri);
        // The id is the count after appending: the first URI gets 1, the second 2. 0 stays free,
        // as LV2 reserves it for no URID, and unmap takes the 1 off again.
        const auto id = (LV2_URID)self->uris.size();
        self->uriIds.emplace(uri, id);
        return id;
    };
    unmapFeature.handle = this;
    unmapFeature.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID id) -> const char* {
        auto* self = static_cast<Lv2TestHost*>(handle);
        return id >= 1 && id <= self->uris.size() ? self->uris[id - 1].c_str() : nullptr;
    };
    mapEntry = {LV2_URID__map, &mapFeature};
    // The second element stays null and ends the list for LV2.
    featureList[0] = &mapEntry;
    // Calls the map function at once, so its handle and callback have to be set by now.
    mapLv2Urids(&mapFeature, ids);

    lilvWorld = lilv_world_new();
    lilv_world_load_specifications(lilvWorld);
    LilvNode* bundle = lilv_new_file_uri(lilvWorld, nullptr, VORNAK_LV2_BUNDLE_PATH "/");
    lilv_world_load_bundle(lilvWorld, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(lilvWorld, VORNAK_LV2_URI);
    // The world owns the plug-in found here; null makes instantiate() return false.
    lilvPlugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilvWorld), uri);
    lilv_node_free(uri);
    for (auto& channel : input) channel.assign(4096, 0.0f);
    for (auto& channel : output) channel.assign(4096, 0.0f);
}

Lv2TestHost::~Lv2TestHost() {
    if (lilvInstance) lilv_instance_free(lilvInstance);
    lilv_world_free(lilvWorld);
}

bool Lv2TestHost::instantiate(double rate) {
    if (lilvInstance) lilv_instance_free(lilvInstance);
    // Assigned on failure too, so the pointer just freed is never freed again by the destructor.
    lilvInstance = lilvPlugin ? lilv_plugin_instantiate(lilvPlugin, rate, featureList) : nullptr;
    if (!lilvInstance) return false;
    std::vector<float> defaults(kPortCount, 0.0f);
    lilv_plugin_get_port_ranges_float(lilvPlugin, nullptr, nullptr, defaults.data());
    // Overwrites earlier parameter values; a test sets its own after this call.
    for (uint32_t i = 0; i < kParamCount; ++i) ports[i] = defaults[i];
    for (uint32_t i = 0; i < kPortCount; ++i) {
        void* data = &ports[i];
        if (i == kPortInLeft || i == kPortInRight)
            data = input[i - kPortInLeft].data();
        else if (i == kPortOutLeft || i == kPortOutRight)
            data = output[i - kPortOutLeft].data();
        else if (i == kPortControl)
            data = controlBuffer.data();
        else if (i == kPortNotify)
            data = notifyBuffer.data();
        lilv_instance_connect_port(lilvInstance, i, data);
    }
    lilv_instance_activate(lilvInstance);
    return true;
}

void Lv2TestHost::run(uint32_t frames, const std::vector<TestMidi>& midi,
                      const std::function<void(LV2_Atom_Forge&)>& messages) {
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &mapFeature);
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(controlBuffer.data()), kAtomBytes);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    if (messages) {
        // Stamps only the first message. A callback that writes several must stamp each later one
        // itself.
        lv2_atom_forge_frame_time(&forge, 0);
        messages(forge);
    }
    // Events are appended as given, so the caller lists them by ascending frame.
    for (const TestMidi& event : midi) {
        const uint8_t bytes[3] = {event.status, event.data1, event.data2};
        lv2_atom_forge_frame_time(&forge, event.frame);
        // Writes just the header; the write below adds the 3 bytes and pads them to 8.
        lv2_atom_forge_atom(&forge, 3, ids.midiEvent);
        lv2_atom_forge_write(&forge, bytes, 3);
    }
    lv2_atom_forge_pop(&forge, &sequence);

    auto* notify = reinterpret_cast<LV2_Atom_Sequence*>(notifyBuffer.data());
    notify->atom.type = 0;
    // An output atom port tells the plug-in its capacity here, 65536 - 8 = 65528 bytes. The
    // plug-in's sequence replaces it, so it is set again before each block.
    notify->atom.size = (uint32_t)(kAtomBytes - sizeof(LV2_Atom));
    lilv_instance_run(lilvInstance, frames);

    notified.clear();
    notifiedStates.clear();
    notifiedAtoms.clear();
    LV2_ATOM_SEQUENCE_FOREACH(notify, event) {
        const auto* atom = reinterpret_cast<const uint8_t*>(&event->body);
        // body.size leaves out the 8-byte atom header, hence the sum. The bytes are copied because
        // the next block reuses the buffer.
        notifiedAtoms.emplace_back(atom, atom + sizeof(LV2_Atom) + event->body.size);
        Lv2Message message = readLv2Message(&event->body, sizeof(LV2_Atom) + event->body.size, ids);
        if (message.kind == Lv2Message::Kind::engineState)
            notifiedStates.emplace_back(message.state, message.state + message.stateSize);
        notified.push_back(message);
    }
}

namespace {

struct SavedBytes {
    std::vector<uint8_t> bytes;
    uint32_t type = 0;
};

}  // namespace

std::vector<uint8_t> Lv2TestHost::savedEngineState() {
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(lilvInstance, LV2_STATE__interface));
    SavedBytes saved;
    auto store = [](LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t,
                    uint32_t) -> LV2_State_Status {
        auto* out = static_cast<SavedBytes*>(handle);
        const auto* bytes = static_cast<const uint8_t*>(value);
        // Replaces rather than appends: if several values were stored, the last would be returned,
        // whatever its key.
        out->bytes.assign(bytes, bytes + size);
        return LV2_STATE_SUCCESS;
    };
    state->save(lilv_instance_get_handle(lilvInstance), store, &saved, 0, featureList);
    return saved.bytes;
}

LV2_State_Status Lv2TestHost::restoreEngineState(const std::vector<uint8_t>& bytes, uint32_t type) {
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(lilvInstance, LV2_STATE__interface));
    // Lives until restore returns, which keeps the pointer handed out by retrieve valid.
    SavedBytes given{bytes, type};
    auto retrieve = [](LV2_State_Handle handle, uint32_t, size_t* size, uint32_t* valueType,
                       uint32_t* flags) -> const void* {
        auto* in = static_cast<SavedBytes*>(handle);
        *size = in->bytes.size();
        *valueType = in->type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // Any key gets the same bytes. For an empty vector this may be null, which LV2 reads as no
        // value stored.
        return in->bytes.data();
    };
    return state->restore(lilv_instance_get_handle(lilvInstance), retrieve, &given, 0, featureList);
}
