// The VST 2.4 build's editor face drawn in memory by an in-process instance
// of its own: what the window tests compare the pixels a window shows with.
#pragma once

#include <memory>

#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/pixel_surface.h"

class ReferenceFace {
public:
    // The headless editor opened at the given scale (1, 1.5 or 2).
    explicit ReferenceFace(double scale = 1.0)
        : instance(std::make_unique<MxAudio>(nullptr)),
          editor(static_cast<AEffGUIEditor*>(instance->getEditor())->editor()) {
        if (scale != 1.0) editor.setScaleFactor(scale);
        editor.open(nullptr);
    }
    ~ReferenceFace() { editor.close(); }
    ReferenceFace(const ReferenceFace&) = delete;
    ReferenceFace& operator=(const ReferenceFace&) = delete;

    // The instance whose parameters and programs the face shows.
    MxAudio& audio() { return *instance; }

    // The face as it is now: the editor idled (it takes up the instance's
    // values) and drawn anew.
    const PixelSurface& draw() {
        editor.idle();
        editor.getFrame()->draw();
        return editor.getFrame()->surface();
    }

private:
    std::unique_ptr<MxAudio> instance;
    MxEditor& editor;
};
