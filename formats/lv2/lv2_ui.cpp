/*
 * Runs the editor's side of the plug-in: a model of the engine that the view draws from, kept in
 * step with the DSP through the host. Edits go to the model and then out as port writes, while
 * program selections and loaded files go out first as atom messages. News comes back through
 * portEvent, which changes the model alone and writes nothing to the host, so the two sides do not
 * echo each other. Opening the editor asks the DSP for its state, and the answer arrives later on
 * the notify port.
 */
#include "formats/lv2/lv2_ui.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/engine_state.h"
#include "formats/lv2/lv2_ports.h"
#include "formats/lv2/lv2_ui_window.h"

namespace {

// The list ends with a null pointer, and a null list counts as empty. A feature whose data is null
// looks the same as an absent one.
const void* feature(const LV2_Feature* const* features, const char* uri) {
    for (int i = 0; features && features[i]; ++i)
        if (features[i]->URI && std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    return nullptr;
}

// The host's ui:scaleFactor option (a float or double), or 0 without one.
double scaleFactorOption(const LV2_Options_Option* options, const LV2_URID_Map* map) {
    if (!options) return 0;
    const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    const LV2_URID doubleType = map->map(map->handle, LV2_ATOM__Double);
    // The array ends at an entry whose key and value are both zero. An entry with the right key
    // but another type or size is passed over.
    for (const LV2_Options_Option* option = options; option->key || option->value; ++option) {
        if (option->key != key || !option->value) continue;
        if (option->type == floatType && option->size == sizeof(float))
            return (double)*static_cast<const float*>(option->value);
        if (option->type == doubleType && option->size == sizeof(double))
            return *static_cast<const double*>(option->value);
    }
    return 0;
}

// Unlike ==, this finds a NaN equal to itself and tells 0.0 from -0.0.
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool isParameterPort(int index) {
    return index >= 0 && index < kParamCount;
}

// A parameter value as the host may be given it or the model store it from
// a port: limited to 0..1; false for a NaN, which is neither.
bool unitValue(float& value) {
    // Tested first, since a NaN fails the comparison below and would come out as 0. Numbers are
    // limited: 1.2 becomes 1 and -0.3 becomes 0.
    if (std::isnan(value)) return false;
    value = value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
    return true;
}

}  // namespace

Lv2Ui* Lv2Ui::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                     const LV2_Feature* const* features, LV2UI_Widget* widget) {
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    if (!map || !parent || !write) return nullptr;
    auto* ui = new (std::nothrow) Lv2Ui(write, controller, map);
    if (!ui) return nullptr;
    ui->touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));

    // The host's ui:scaleFactor, before the window opens: 1, 1.5 and 2 are
    // drawn with artwork made for them; the editor refuses any other and
    // stays at 1.
    const double factor = scaleFactorOption(
        static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options)), map);
    if (factor > 0) ui->view.setScaleFactor(factor);

    if (!ui->view.open(parent)) {
        delete ui;
        return nullptr;
    }
    if (widget) *widget = editorWindowIn(parent);
    if (const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize)))
        if (resize->ui_resize)
            resize->ui_resize(resize->handle, ui->view.width(), ui->view.height());
    // The bank, names and values the DSP holds now.
    ui->sendMessage([](LV2_Atom_Forge& forge, const Lv2Urids& ids) {
        return forgeStateRequestMessage(forge, ids);
    });
    return ui;
}

Lv2Ui::Lv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map)
    : EngineController(model),
      view(*this),
      writeFunction(write),
      hostController(controller),
      messageBuffer(kLv2AtomBufferSize),
      smoothedCutoff(model.driver().smoothedCutoff.load(std::memory_order_relaxed)),
      smoothedResonance(model.driver().smoothedReso.load(std::memory_order_relaxed)) {
    // Needed before any message is forged or read. The result can be ignored because create has
    // already refused a missing map.
    mapLv2Urids(map, urids);
    lv2_atom_forge_init(&forge, const_cast<LV2_URID_Map*>(map));
    model.setListener(this);
}

Lv2Ui::~Lv2Ui() {
    // The view was built on this controller, so it is closed while the controller and its model
    // still exist.
    view.close();
    model.setListener(nullptr);
}

void Lv2Ui::parameterStored(int index, float /*value*/) {
    view.setParameter(index);
}

void Lv2Ui::writePort(int index, float value) {
    // Limits the local copy only, so the model keeps the value it was given. For a NaN the host is
    // told nothing.
    if (!unitValue(value)) return;
    writeFunction(hostController, (uint32_t)index, sizeof(float), 0, &value);
}

void Lv2Ui::writeAllParameterPorts() {
    // The type ports as the scale points of their entries, which hosts name.
    for (int i = 0; i < kParamCount; ++i) writePort(i, lv2PortValueOf(i, model.param(i)));
}

template <typename Forge>
void Lv2Ui::sendMessage(Forge forgeMessage) {
    // Each message starts again at the front of the one buffer and overwrites the last, so the
    // bytes count only during the write call below.
    lv2_atom_forge_set_buffer(&forge, messageBuffer.data(), messageBuffer.size());
    // A message that does not fit is dropped whole; a truncated atom is never sent.
    if (!forgeMessage(forge, urids)) return;
    const auto* atom = reinterpret_cast<const LV2_Atom*>(messageBuffer.data());
    writeFunction(hostController, kPortControl, (uint32_t)lv2_atom_total_size(atom),
                  urids.atomEventTransfer, atom);
}

void Lv2Ui::setParameterFromEditor(int index, float value) {
    // The model takes the value as given, while writePort sends the host a limited one.
    model.setParameter(index, value);
    if (isParameterPort(index)) writePort(index, value);
}

void Lv2Ui::beginGesture(int index) {
    if (!isParameterPort(index)) return;
    // While this is set, portEvent and receive leave the parameter alone, so late news from the
    // host cannot pull a control away from the user's hand.
    dragging[index] = true;
    if (touch && touch->touch) touch->touch(touch->handle, (uint32_t)index, true);
}

void Lv2Ui::endGesture(int index) {
    if (!isParameterPort(index)) return;
    dragging[index] = false;
    if (touch && touch->touch) touch->touch(touch->handle, (uint32_t)index, false);
}

void Lv2Ui::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    // Goes ahead of the port writes: in the other order, the new program's values would be stored
    // in the program the engine still has selected.
    sendMessage([program](LV2_Atom_Forge& f, const Lv2Urids& ids) {
        return forgeSelectProgramMessage(f, ids, program);
    });
    // Must precede the port writes, which read their values from the model's current program.
    model.selectProgram(program);
    writeAllParameterPorts();
}

void Lv2Ui::getResponse(int32_t* heights, int count) {
    // The curve at the cutoff and resonance the DSP's filter plays.
    model.driver().smoothedCutoff.store(smoothedCutoff, std::memory_order_relaxed);
    model.driver().smoothedReso.store(smoothedResonance, std::memory_order_relaxed);
    model.getResponse(heights, count);
}

PresetFileResult Lv2Ui::runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) {
    const PresetFileResult result = EngineController::runPresetFileCommand(command, chooser);
    const bool loaded =
        command == PresetFileCommand::loadProgram || command == PresetFileCommand::loadBank;
    if (loaded && result == PresetFileResult::done) {
        // The whole state is sent because the ports carry only the current program's twelve
        // values, while a bank file replaces the other programs too.
        std::vector<uint8_t> state(kEngineStateSize);
        const size_t size = encodeEngineState(model, state);
        sendMessage([&](LV2_Atom_Forge& f, const Lv2Urids& ids) {
            return forgeEngineStateMessage(f, ids, state.data(), (uint32_t)size);
        });
        writeAllParameterPorts();
    }
    return result;
}

void Lv2Ui::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (!buffer) return;
    // Format 0 is LV2's plain float, used for the control ports; atoms arrive under their own
    // format number.
    if (format == 0) {
        if (size != sizeof(float)) return;
        float value;
        std::memcpy(&value, buffer, sizeof value);
        if (port < (uint32_t)kParamCount) {
            const int index = (int)port;
            if (!unitValue(value)) return;
            // Values the editor wrote may come back from the host. Those with the same bits are
            // skipped, and a change is stored in the model without another port write.
            if (!dragging[index] && !sameBits(value, model.param(index)))
                model.setParameter(index, value);
        } else if (port == kPortSmoothedCutoff) {
            smoothedCutoff = value;
        } else if (port == kPortSmoothedResonance) {
            smoothedResonance = value;
        } else if (port == kPortProgram) {
            // The range is checked before the cast, as converting an unrepresentable float to int
            // is undefined. 99.0 gives 99, while 100, a negative value or a NaN gives -1 and is
            // ignored.
            const int program = value >= 0.0f && value < (float)kProgramCount ? (int)value : -1;
            if (program >= 0 && program != model.currentProgram()) model.selectProgram(program);
        }
        return;
    }
    // The size check only covers the atom's header; readLv2Message checks the rest against size.
    if (format == urids.atomEventTransfer && port == kPortNotify && size >= sizeof(LV2_Atom))
        receive(static_cast<const LV2_Atom*>(buffer), size);
}

void Lv2Ui::receive(const LV2_Atom* atom, uint32_t size) {
    const Lv2Message message = readLv2Message(atom, size, urids);
    switch (message.kind) {
        case Lv2Message::Kind::engineState:
            // The chunk still lies in the host's buffer, so it has to be decoded before this call
            // returns.
            decodeEngineState(model, message.state, message.stateSize, StateValues::finite);
            break;
        case Lv2Message::Kind::values:
            // The program comes before the values, so that they are stored under the program they
            // belong to. With a number out of range the selection is skipped, but the values still
            // apply to the current program.
            if (message.program >= 0 && message.program < kProgramCount &&
                message.program != model.currentProgram())
                model.selectProgram(message.program);
            for (int i = 0; i < kParamCount; ++i)
                if (!dragging[i] && !sameBits(message.values[i], model.param(i)))
                    model.setParameter(i, message.values[i]);
            break;
        default:
            break;
    }
}

int Lv2Ui::idle() {
    view.idle();
    // Zero asks the host to keep calling idle; anything else would tell it that the editor has
    // closed.
    return 0;
}
