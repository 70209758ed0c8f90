// The CLAP side of the editor: the gui extension (an embedded X11 window on
// Linux, a Win32 child window on Windows) over the format-neutral MxEditor,
// and that editor's EffectController, turning its requests into what a CLAP
// host expects: the engine stores the value, the host hears of it as a
// parameter value event (queued for the next process or flush call), and a
// drag is framed by gesture begin and end events.
//
// The host's main-thread loop drives the window: a timer of about 30 ms
// (timer-support) refreshes the curve and the controls, and on Linux the X
// connection's file descriptor (posix-fd-support) lets X events in as they
// come. Both call MxEditor::idle.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/engine_controller.h"
#include "editor/mx_editor.h"
#include "formats/clap/interface/clap_extensions.h"

namespace clapface {

class ClapEffect;

// The window system the build's editor uses: "x11" or "win32".
const char* editorWindowApi();
// The gui, timer-support and posix-fd-support records, or null for another id.
const void* editorExtensionRecord(const char* id);

class ClapEditor : public EngineController {
public:
    explicit ClapEditor(ClapEffect& owner);
    ~ClapEditor() override;

    // The gui extension (main thread).
    bool create(const char* api, bool isFloating);
    void destroy();
    bool setScale(double scale);
    bool getSize(uint32_t* width, uint32_t* height) const;
    bool setParent(const clap::Window* window);
    bool isCreated() const { return created; }
    void onTimer(clap::Id timerId);
    void onFd(int fd);

    // The engine stored parameter index (any thread).
    void parameterStored(int index);

    MxEditor& editor() { return *view; }

    // EffectController: the engine's answers, and the host told of edits.
    void setParameterFromEditor(int index, float value) override;
    void beginGesture(int index) override;
    void endGesture(int index) override;
    void selectProgram(int program) override;
    void programsChanged() override;
    PresetFileResult runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) override;

private:
    void startHostLoop();
    void stopHostLoop();

    ClapEffect& effect;
    std::unique_ptr<MxEditor> view;
    bool created = false;
    clap::Id timerId = clap::kInvalidId;
    int watchedFd = -1;
};

}  // namespace clapface
