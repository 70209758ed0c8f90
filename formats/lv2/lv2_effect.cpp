#include "formats/lv2/lv2_effect.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Values are compared as bit patterns because a float compare would find a NaN unequal to itself
// and apply or report it again every block.
uint32_t bitsOf(float value) {
    return std::bit_cast<uint32_t>(value);
}

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (int i = 0; features && features[i]; ++i)
        if (features[i]->URI && std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    return nullptr;
}

// The host's buf-size:sequenceSize option (an atom:Int or atom:Long), or 0
// where it gives none. The option list ends with a zero entry; no more than
// kMostOptions entries are read of it.
uint64_t sequenceSizeOption(const LV2_Options_Option* options, const LV2_URID_Map* map) {
    constexpr int kMostOptions = 256;
    if (!options) return 0;
    const LV2_URID key = map->map(map->handle, LV2_BUF_SIZE__sequenceSize);
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    const LV2_URID longType = map->map(map->handle, LV2_ATOM__Long);
    for (int i = 0; i < kMostOptions && (options[i].key || options[i].value); ++i) {
        const LV2_Options_Option& option = options[i];
        if (option.key != key || !option.value) continue;
        if (option.type == intType && option.size == sizeof(int32_t)) {
            int32_t size;
            std::memcpy(&size, option.value, sizeof size);
            return size > 0 ? (uint64_t)size : 0;
        }
        if (option.type == longType && option.size == sizeof(int64_t)) {
            int64_t size;
            std::memcpy(&size, option.value, sizeof size);
            return size > 0 ? (uint64_t)size : 0;
        }
    }
    return 0;
}

// A value as a host or the editor is given it: limited to 0..1, a NaN as 0.
float unitValue(float value) {
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

}  // namespace

Lv2Effect* Lv2Effect::create(double sampleRate, const LV2_Feature* const* features) {
    Lv2Urids urids{};
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    if (!mapLv2Urids(map, urids)) return nullptr;
    const uint64_t sequenceSize = sequenceSizeOption(
        static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options)), map);
    const uint32_t sequenceBytes = sequenceSize && sequenceSize < kLv2MaxSequenceBytes
                                       ? (uint32_t)sequenceSize
                                       : kLv2MaxSequenceBytes;
    auto* effect = new (std::nothrow) Lv2Effect(sampleRate, urids, sequenceBytes);
    if (effect) lv2_atom_forge_init(&effect->forge, const_cast<LV2_URID_Map*>(map));
    return effect;
}

Lv2Effect::Lv2Effect(double sampleRate, const Lv2Urids& mapped, uint32_t sequenceBytes)
    : urids(mapped), sequenceLimit(sequenceBytes) {
    // The engine's sample rate is a float, as a VST 2.4 host hands it.
    effectEngine.setSampleRate((float)sampleRate);
    // The ports start at the description's defaults, program 0's preset:
    // what the engine holds now, the type ports as their scale points.
    for (int i = 0; i < kParamCount; ++i) seenPortBits[i] = bitsOf(lv2PresetPortValue(0, i));
}

void Lv2Effect::connectPort(uint32_t port, void* data) {
    // Parameter ports come first, so the port number is the index. The others count from
    // kParamCount: with twelve parameters, port 13 is kPortInRight and lands in inputs[1]. A null
    // pointer may be stored, since run tests each one before using it.
    if (port < (uint32_t)kParamCount) {
        parameterPorts[port] = static_cast<float*>(data);
        return;
    }
    switch (port) {
        case kPortInLeft:
        case kPortInRight:
            inputs[port - kPortInLeft] = static_cast<const float*>(data);
            break;
        case kPortOutLeft:
        case kPortOutRight:
            outputs[port - kPortOutLeft] = static_cast<float*>(data);
            break;
        case kPortControl:
            control = static_cast<const LV2_Atom_Sequence*>(data);
            break;
        case kPortNotify:
            notify = static_cast<LV2_Atom_Sequence*>(data);
            break;
        case kPortSmoothedCutoff:
            smoothedCutoffPort = static_cast<float*>(data);
            break;
        case kPortSmoothedResonance:
            smoothedResonancePort = static_cast<float*>(data);
            break;
        case kPortProgram:
            programPort = static_cast<float*>(data);
            break;
        default:
            break;
    }
}

// LV2's activate starts from a clear state; a new engine already is clear,
// so the first block after the first activation is the VST 2.4 build's.
void Lv2Effect::activate() {
    effectEngine.reset();
}

void Lv2Effect::run(uint32_t frames) {
    takeRestoredState();
    // Messages and MIDI first: a program selection from the editor comes
    // before the port writes of its values.
    readControlEvents(frames);
    applyChangedPorts();
    if (inputs[0] && inputs[1] && outputs[0] && outputs[1]) {
        const float* in[2] = {inputs[0], inputs[1]};
        float* out[2] = {outputs[0], outputs[1]};
        // In place (a host may hand the same buffers) is allowed.
        effectEngine.process(in, out, (int)frames);
    }
    writeOutputs();
    writeNotifications();
}

void Lv2Effect::takeRestoredState() {
    if (adoptPorts.exchange(false, std::memory_order_relaxed)) {
        for (int i = 0; i < kParamCount; ++i)
            if (parameterPorts[i]) seenPortBits[i] = bitsOf(*parameterPorts[i]);
    }
    const int32_t program = presetProgram.exchange(-1, std::memory_order_relaxed);
    if (program >= 0 && program < kProgramCount) {
        effectEngine.selectProgram(program);
        for (int i = 0; i < kParamCount; ++i)
            seenPortBits[i] = bitsOf(lv2PresetPortValue(program, i));
        sendState.store(true, std::memory_order_relaxed);
    }
}

void Lv2Effect::readControlEvents(uint32_t frames) {
    if (!control) return;
    // The body as far as the atom says and the host's buffer can hold.
    const uint32_t most =
        sequenceLimit > sizeof(LV2_Atom) ? sequenceLimit - (uint32_t)sizeof(LV2_Atom) : 0;
    const uint32_t size = control->atom.size < most ? control->atom.size : most;
    if (size < sizeof(LV2_Atom_Sequence_Body)) return;
    const auto* base = reinterpret_cast<const uint8_t*>(&control->body);
    uint32_t offset = sizeof(LV2_Atom_Sequence_Body);
    while (offset < size && size - offset >= sizeof(LV2_Atom_Event)) {
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(base + offset);
        const uint32_t available = size - offset - (uint32_t)sizeof(LV2_Atom_Event);
        const uint32_t bodySize = event->body.size;
        if (bodySize > available) break;
        if (event->body.type == urids.midiEvent) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&event->body + 1);
            // Channel messages: status 0x80..0xEF, data as they come. The
            // frame is the event's place in this block, as VST 2.4's
            // deltaFrames.
            if (bodySize >= 1 && bodySize <= 3 && bytes[0] >= 0x80 && bytes[0] < 0xF0) {
                const int64_t frame = event->time.frames;
                const int64_t last = frames ? (int64_t)frames - 1 : 0;
                const auto at = (int32_t)(frame < 0 ? 0 : (frame > last ? last : frame));
                effectEngine.queueMidiMessage(bytes[0], bodySize > 1 ? (int8_t)bytes[1] : (int8_t)0,
                                              bodySize > 2 ? (int8_t)bytes[2] : (int8_t)0, at);
            }
        } else {
            const Lv2Message message =
                readLv2Message(&event->body, sizeof(LV2_Atom) + (size_t)bodySize, urids);
            switch (message.kind) {
                case Lv2Message::Kind::selectProgram:
                    effectEngine.selectProgram(message.program);
                    break;
                case Lv2Message::Kind::engineState:
                    // Neither allocates nor locks; a refused state changes nothing.
                    decodeEngineState(effectEngine, message.state, message.stateSize,
                                      StateValues::finite);
                    sendState.store(true, std::memory_order_relaxed);
                    break;
                case Lv2Message::Kind::stateRequest:
                    sendState.store(true, std::memory_order_relaxed);
                    reportedProgram = -1;
                    break;
                default:
                    break;
            }
        }
        const uint64_t step = sizeof(LV2_Atom_Event) + (uint64_t)bodySize;
        const uint64_t next = offset + ((step + 7) & ~uint64_t{7});
        if (next > size) break;
        offset = (uint32_t)next;
    }
}

void Lv2Effect::applyChangedPorts() {
    for (int i = 0; i < kParamCount; ++i) {
        if (!parameterPorts[i]) continue;
        const float value = *parameterPorts[i];
        const uint32_t bits = bitsOf(value);
        if (bits == seenPortBits[i]) continue;
        seenPortBits[i] = bits;
        if (std::isnan(value)) continue;  // no value to store
        // The port value of what the engine holds (on a type port the
        // scale point of the entry playing, which the editor writes after a
        // program selection) leaves the stored value as it is.
        if (bits == bitsOf(lv2PortValueOf(i, effectEngine.param(i)))) continue;
        effectEngine.setParameter(i, unitValue(value));
    }
}

void Lv2Effect::writeOutputs() {
    const DriverState& driver = effectEngine.driver();
    if (smoothedCutoffPort)
        *smoothedCutoffPort = unitValue(driver.smoothedCutoff.load(std::memory_order_relaxed));
    if (smoothedResonancePort)
        *smoothedResonancePort = unitValue(driver.smoothedReso.load(std::memory_order_relaxed));
    if (programPort) *programPort = (float)effectEngine.currentProgram();
}

void Lv2Effect::writeNotifications() {
    if (!notify) return;
    // The host gave the buffer's capacity as the atom's size.
    const uint32_t capacity = notify->atom.size < sequenceLimit ? notify->atom.size : sequenceLimit;
    if (capacity < sizeof(LV2_Atom_Sequence)) return;
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(notify), capacity);
    LV2_Atom_Forge_Frame sequence;
    if (!lv2_atom_forge_sequence_head(&forge, &sequence, 0)) return;
    if (sendState.load(std::memory_order_relaxed)) {
        const size_t size = encodeEngineState(effectEngine, stateBuffer);
        if (lv2_atom_forge_frame_time(&forge, 0) &&
            forgeEngineStateMessage(forge, urids, stateBuffer.data(), (uint32_t)size))
            sendState.store(false, std::memory_order_relaxed);
    }
    float held[kParamCount], values[kParamCount];
    bool changed = effectEngine.currentProgram() != reportedProgram;
    for (int i = 0; i < kParamCount; ++i) {
        held[i] = effectEngine.param(i);
        values[i] = unitValue(held[i]);
        changed = changed || bitsOf(held[i]) != reportedBits[i];
    }
    if (changed && lv2_atom_forge_frame_time(&forge, 0) &&
        forgeValuesMessage(forge, urids, effectEngine.currentProgram(), values)) {
        reportedProgram = effectEngine.currentProgram();
        for (int i = 0; i < kParamCount; ++i) reportedBits[i] = bitsOf(held[i]);
    }
    lv2_atom_forge_pop(&forge, &sequence);
}

LV2_State_Status Lv2Effect::save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    if (!store) return LV2_STATE_ERR_UNKNOWN;
    // A buffer of its own, because stateBuffer belongs to run on the audio thread.
    std::array<uint8_t, kEngineStateSize> saved;
    const size_t size = encodeEngineState(effectEngine, saved);
    return store(handle, urids.engineStateKey, saved.data(), size, urids.atomChunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Effect::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!retrieve) return LV2_STATE_ERR_UNKNOWN;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, urids.engineStateKey, &size, &type, &flags);
    if (!data) return restoreFactoryPreset(retrieve, handle);
    if (type != urids.atomChunk) return LV2_STATE_ERR_BAD_TYPE;
    if (decodeEngineState(effectEngine, static_cast<const uint8_t*>(data), size,
                          StateValues::finite) != EngineStateResult::applied)
        return LV2_STATE_ERR_UNKNOWN;
    presetProgram.store(-1, std::memory_order_relaxed);
    adoptPorts.store(true, std::memory_order_relaxed);
    sendState.store(true, std::memory_order_relaxed);
    return LV2_STATE_SUCCESS;
}

LV2_State_Status Lv2Effect::restoreFactoryPreset(LV2_State_Retrieve_Function retrieve,
                                                 LV2_State_Handle handle) {
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, urids.propProgram, &size, &type, &flags);
    // Neither ours nor a program (a preset of port values only): the
    // engine is left to the ports.
    if (!data) return LV2_STATE_SUCCESS;
    int64_t program = -1;
    if (type == urids.atomInt && size == sizeof(int32_t)) {
        int32_t number;
        std::memcpy(&number, data, sizeof number);
        program = number;
    } else if (type == urids.atomLong && size == sizeof(int64_t)) {
        std::memcpy(&program, data, sizeof program);
    } else {
        return LV2_STATE_ERR_BAD_TYPE;
    }
    if (program < 0 || program >= kProgramCount) return LV2_STATE_ERR_UNKNOWN;
    presetProgram.store((int32_t)program, std::memory_order_relaxed);
    return LV2_STATE_SUCCESS;
}
