// The effect as the standalone program holds it: the Engine, the editor's
// view of it (this is the editor's EffectController) and the engine's news
// passed on to the editor. There is no host to tell of edits: the program
// itself is the host, and the bank it saves at exit is the session.
//
// Threads: the JACK process thread runs the engine (and, through MIDI, the
// listener); everything else runs on the main thread.
#pragma once

#include <atomic>
#include <memory>

#include "editor/engine_controller.h"
#include "editor/mx_editor.h"
#include "engine/engine.h"

class StandaloneEffect : public EngineController, private EngineListener {
public:
    StandaloneEffect();
    ~StandaloneEffect() override;
    StandaloneEffect(const StandaloneEffect&) = delete;
    StandaloneEffect& operator=(const StandaloneEffect&) = delete;

    Engine& engine() { return effectEngine; }
    // Made before the audio starts and kept until it has stopped, so that the
    // audio thread's listener calls always find it (or none).
    MxEditor& makeEditor();
    MxEditor* editor() { return view.get(); }

    // EffectController: the editor's requests, on the main thread, are the
    // engine's answers alone. No host records automation, so a gesture
    // means nothing; the editor rewrites the names and values it shows
    // itself and nobody else shows them; the audio runs on JACK's thread
    // whatever the main thread is doing.

private:
    // A stored parameter shows in the editor (any thread); the editor's idle
    // picks up a program the MIDI input selected.
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override;

    Engine effectEngine;
    std::unique_ptr<MxEditor> view;
    std::atomic<MxEditor*> listenerView{nullptr};
};
