// The editor as a VST3 plug-in view: MxEditor in the host's window (an X11
// window id on Linux, an HWND on Windows), and the editor's
// EffectController for the VST3 host: gestures as beginEdit / performEdit /
// endEdit through the host's component handler.
//
// Linux hosts have no idle call: the view registers with the host's run
// loop (from its IPlugFrame) a handler on the X connection's descriptor
// and a 30 ms timer, and both call MxEditor::idle. On Windows a thread
// timer of the view's own does the same.
#pragma once

#include <atomic>
#include <memory>

#include "editor/engine_controller.h"
#include "editor/mx_editor.h"
#include "engine/engine.h"
#include "formats/vst3/interface/vst3_view.h"

class Vst3Effect;

class PlugView final : public vst3::IPlugView,
                       public vst3::IPlugViewContentScaleSupport,
                       public vst3::IEventHandler,
                       public vst3::ITimerHandler,
                       public EngineController,
                       public EngineListener {
public:
    explicit PlugView(Vst3Effect& effect);
    PlugView(const PlugView&) = delete;
    PlugView& operator=(const PlugView&) = delete;

    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;

    // IPlugView.
    vst3::tresult VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult VST3_CALL removed() override;
    vst3::tresult VST3_CALL onWheel(float distance) override;
    vst3::tresult VST3_CALL onKeyDown(vst3::char16, vst3::int16, vst3::int16) override {
        return vst3::kResultFalse;
    }
    vst3::tresult VST3_CALL onKeyUp(vst3::char16, vst3::int16, vst3::int16) override {
        return vst3::kResultFalse;
    }
    vst3::tresult VST3_CALL getSize(vst3::ViewRect* size) override;
    vst3::tresult VST3_CALL onSize(vst3::ViewRect* newSize) override;
    vst3::tresult VST3_CALL onFocus(vst3::TBool) override { return vst3::kResultOk; }
    vst3::tresult VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult VST3_CALL canResize() override { return vst3::kResultFalse; }
    vst3::tresult VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;

    // IPlugViewContentScaleSupport.
    vst3::tresult VST3_CALL setContentScaleFactor(ScaleFactor factor) override;

    // IEventHandler, ITimerHandler: the host's run loop.
    void VST3_CALL onFDIsSet(vst3::FileDescriptor fd) override;
    void VST3_CALL onTimer() override;

    // EffectController: the engine's answers, and the host told of edits.
    void setParameterFromEditor(int index, float value) override;
    void beginGesture(int index) override;
    void endGesture(int index) override;
    void selectProgram(int program) override;
    void programsChanged() override;

    MxEditor& editor() { return *view; }

private:
    ~PlugView() override;
    // EngineListener: the effect passes its engine's news on while attached.
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override {}
    bool isParameter(int index) const { return index >= 0 && index < kParamCount; }
    void startIdling();
    void stopIdling();

    std::atomic<int32_t> references{1};
    Vst3Effect& owner;
    std::unique_ptr<MxEditor> view;
    vst3::IPlugFrame* plugFrame = nullptr;
    vst3::IRunLoop* runLoop = nullptr;
    bool handlerRegistered = false;
    bool timerRegistered = false;
    uintptr_t windowsTimer = 0;
};
