/*
 * Builds and parses the atom objects the editor and the DSP exchange. The object's type tells
 * which message it is, and its properties carry the payload. The forge functions append to
 * whatever buffer the caller has set on the forge, and readLv2Message turns received bytes back
 * into an Lv2Message. Both directions compare and write the numbers in Lv2Urids, so mapLv2Urids
 * has to fill that table first.
 */
#include "formats/lv2/lv2_messages.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <cstring>

#include "formats/lv2/lv2_uris.h"

bool mapLv2Urids(const LV2_URID_Map* map, Lv2Urids& urids) {
    if (!map || !map->map) return false;
    auto m = [map](const char* uri) { return map->map(map->handle, uri); };
    urids.atomChunk = m(LV2_ATOM__Chunk);
    urids.atomInt = m(LV2_ATOM__Int);
    urids.atomLong = m(LV2_ATOM__Long);
    urids.atomFloat = m(LV2_ATOM__Float);
    urids.atomVector = m(LV2_ATOM__Vector);
    urids.atomObject = m(LV2_ATOM__Object);
    urids.atomSequence = m(LV2_ATOM__Sequence);
    urids.atomEventTransfer = m(LV2_ATOM__eventTransfer);
    urids.midiEvent = m(LV2_MIDI__MidiEvent);
    urids.engineStateKey = m(VORNAK_LV2__engineState);
    urids.engineState = m(VORNAK_LV2__EngineState);
    urids.selectProgram = m(VORNAK_LV2__SelectProgram);
    urids.stateRequest = m(VORNAK_LV2__StateRequest);
    urids.values = m(VORNAK_LV2__Values);
    urids.propState = m(VORNAK_LV2__state);
    urids.propProgram = m(VORNAK_LV2__program);
    urids.propValues = m(VORNAK_LV2__values);
    return true;
}

bool forgeEngineStateMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, const uint8_t* state,
                             uint32_t size) {
    // The forge keeps a pointer to this frame and grows the object's size through it with each
    // later write, so the frame has to outlive everything up to the pop.
    LV2_Atom_Forge_Frame frame;
    if (!lv2_atom_forge_object(&forge, &frame, 0, urids.engineState)) return false;
    // The chain stops at the first write that does not fit. The atom call writes just the chunk's
    // header, so the bytes follow through write, which also pads them to 8 bytes.
    const bool written = lv2_atom_forge_key(&forge, urids.propState) &&
                         lv2_atom_forge_atom(&forge, size, urids.atomChunk) &&
                         lv2_atom_forge_write(&forge, state, size);
    // Popped after a failed write too, or the forge would keep pointing at a frame that is gone
    // once this function returns.
    lv2_atom_forge_pop(&forge, &frame);
    return written;
}

bool forgeSelectProgramMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, int32_t program) {
    LV2_Atom_Forge_Frame frame;
    if (!lv2_atom_forge_object(&forge, &frame, 0, urids.selectProgram)) return false;
    const bool written =
        lv2_atom_forge_key(&forge, urids.propProgram) && lv2_atom_forge_int(&forge, program);
    lv2_atom_forge_pop(&forge, &frame);
    return written;
}

bool forgeStateRequestMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids) {
    LV2_Atom_Forge_Frame frame;
    if (!lv2_atom_forge_object(&forge, &frame, 0, urids.stateRequest)) return false;
    lv2_atom_forge_pop(&forge, &frame);
    return true;
}

bool forgeValuesMessage(LV2_Atom_Forge& forge, const Lv2Urids& urids, int32_t program,
                        const float (&values)[kParamCount]) {
    LV2_Atom_Forge_Frame frame;
    if (!lv2_atom_forge_object(&forge, &frame, 0, urids.values)) return false;
    // readLv2Message accepts the vector only at its exact size, so the element type and count here
    // must stay in step with the check there.
    const bool written =
        lv2_atom_forge_key(&forge, urids.propProgram) && lv2_atom_forge_int(&forge, program) &&
        lv2_atom_forge_key(&forge, urids.propValues) &&
        lv2_atom_forge_vector(&forge, sizeof(float), urids.atomFloat, kParamCount, values);
    lv2_atom_forge_pop(&forge, &frame);
    return written;
}

namespace {

// The property bodies of an object, each checked to lie inside the object.
template <typename Visit>
bool forEachProperty(const LV2_Atom_Object* object, Visit visit) {
    // The body size leaves out the atom's own header, and base starts after that header as well,
    // so offsets and sizes count from the same point.
    const uint32_t bodySize = object->atom.size;
    if (bodySize < sizeof(LV2_Atom_Object_Body)) return false;
    uint32_t offset = sizeof(LV2_Atom_Object_Body);
    const auto* base = reinterpret_cast<const uint8_t*>(&object->body);
    while (offset < bodySize) {
        // The loop condition keeps this subtraction from wrapping. A tail too short for a property
        // header fails the whole object.
        if (bodySize - offset < sizeof(LV2_Atom_Property_Body)) return false;
        const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(base + offset);
        const uint32_t valueSize = property->value.size;
        // Compares with the room left instead of adding to offset, so a huge declared size cannot
        // wrap the sum and pass.
        if (valueSize > bodySize - offset - sizeof(LV2_Atom_Property_Body)) return false;
        // Runs before the later properties are checked, so what the visitor collects counts only
        // if the function ends up returning true.
        visit(property->key, property->value, valueSize);
        // Properties start on 8-byte boundaries: an Int takes 16 + 4 = 20 bytes and the next one
        // begins 24 further on.
        const uint64_t step = sizeof(LV2_Atom_Property_Body) + (uint64_t)valueSize;
        offset += (uint32_t)lv2_atom_pad_size((uint32_t)step);
    }
    return true;
}

}  // namespace

Lv2Message readLv2Message(const LV2_Atom* atom, size_t available, const Lv2Urids& urids) {
    Lv2Message message;
    // The order matters: available must cover the header before type and size are read, and that
    // also keeps the subtraction from wrapping.
    if (!atom || available < sizeof(LV2_Atom) || atom->type != urids.atomObject ||
        atom->size > available - sizeof(LV2_Atom) || atom->size < sizeof(LV2_Atom_Object_Body))
        return message;
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
    const LV2_URID type = object->body.otype;
    // Flags record what arrived, because the fields cannot: a sent program may itself be -1, the
    // default.
    bool haveState = false, haveProgram = false, haveValues = false;
    const bool whole =
        forEachProperty(object, [&](LV2_URID key, const LV2_Atom& value, uint32_t size) {
            const auto* body = reinterpret_cast<const uint8_t*>(&value + 1);
            if (key == urids.propState && value.type == urids.atomChunk) {
                // Points into the caller's atom without copying, so it is valid only as long as
                // that buffer is.
                message.state = body;
                message.stateSize = size;
                haveState = true;
            } else if (key == urids.propProgram && value.type == urids.atomInt &&
                       size == sizeof(int32_t)) {
                std::memcpy(&message.program, body, sizeof(int32_t));
                haveProgram = true;
            } else if (key == urids.propValues && value.type == urids.atomVector &&
                       size == sizeof(LV2_Atom_Vector_Body) + sizeof(float) * kParamCount) {
                LV2_Atom_Vector_Body vector;
                std::memcpy(&vector, body, sizeof vector);
                if (vector.child_type == urids.atomFloat && vector.child_size == sizeof(float)) {
                    std::memcpy(message.values, body + sizeof vector, sizeof message.values);
                    haveValues = true;
                }
            }
        });
    // Fields may already be filled here although kind stays none, so a caller must go by kind
    // alone.
    if (!whole) return message;
    if (type == urids.engineState && haveState)
        message.kind = Lv2Message::Kind::engineState;
    else if (type == urids.selectProgram && haveProgram)
        message.kind = Lv2Message::Kind::selectProgram;
    else if (type == urids.stateRequest)
        message.kind = Lv2Message::Kind::stateRequest;
    else if (type == urids.values && haveProgram && haveValues)
        message.kind = Lv2Message::Kind::values;
    return message;
}
