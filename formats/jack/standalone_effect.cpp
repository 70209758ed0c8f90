#include "formats/jack/standalone_effect.h"

StandaloneEffect::StandaloneEffect() : EngineController(effectEngine) {
    effectEngine.setListener(this);
}

// The editor reads the engine while it goes, so the engine stops telling it
// first.
StandaloneEffect::~StandaloneEffect() {
    effectEngine.setListener(nullptr);
    listenerView.store(nullptr, std::memory_order_relaxed);
    view.reset();
}

MxEditor& StandaloneEffect::makeEditor() {
    if (!view) {
        view = std::make_unique<MxEditor>(*this);
        listenerView.store(view.get(), std::memory_order_relaxed);
    }
    return *view;
}

void StandaloneEffect::parameterStored(int index, float) {
    if (MxEditor* shown = listenerView.load(std::memory_order_relaxed)) shown->setParameter(index);
}

// MxEditor::idle selects the current program in its menu on every call.
void StandaloneEffect::programChangedByMidi() {}
