/*
 * Runs the editor inside a window the host owns and carries edits and news between it, the engine
 * and the host. On attachment the editor opens, the view becomes the effect's listener and the
 * periodic refresh starts; removal undoes this in reverse. Edits go into the engine first and then
 * to the host's component handler, when there is one. Stored parameters come back through the
 * listener call, which hands the editor just the index. The view holds a reference on the effect,
 * and its own count decides its lifetime.
 */
#include "formats/vst3/plug_view.h"

#include <cstring>

#include "formats/vst3/host_values.h"
#include "formats/vst3/parameter_ids.h"
#include "formats/vst3/vst3_effect.h"

#ifdef _WIN32
#include <windows.h>

#include <map>
#include <mutex>
#else
#include "gui/platform/x11/x11_connection.h"
#endif

using namespace vst3;

namespace {

constexpr TimerInterval kRefreshMilliseconds = 30;

#ifdef _WIN32
// Thread timers carry no pointer of ours: each view is found by its id.
// At namespace scope, built when the module loads: a function's static with
// a constructor is guarded by the threads library, which keeps a
// thread-local slot per load of the DLL.
std::mutex timerLock;
std::map<UINT_PTR, PlugView*> viewsByTimer;
std::map<UINT_PTR, PlugView*>& timerViews() {
    return viewsByTimer;
}
// The lock covers only the lookup: onTimer runs outside it, because stopIdling takes the same
// non-recursive mutex. A timer message still waiting after KillTimer finds no entry and does
// nothing.
void CALLBACK refreshTimer(HWND, UINT, UINT_PTR id, DWORD) {
    PlugView* target = nullptr;
    {
        std::lock_guard<std::mutex> hold(timerLock);
        auto found = timerViews().find(id);
        if (found != timerViews().end()) target = found->second;
    }
    if (target) target->onTimer();
}
constexpr const char* kOwnPlatform = kPlatformTypeHWND;
#else
constexpr const char* kOwnPlatform = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

// The reference keeps the effect and its engine alive for as long as the view exists. The cast
// picks one base, as the effect has several interfaces that declare addRef.
PlugView::PlugView(Vst3Effect& effect)
    : EngineController(effect.engine()), owner(effect), view(std::make_unique<MxEditor>(*this)) {
    static_cast<IComponent&>(owner).addRef();
}

// The refresh and the listener end first, then the run loop and frame are released, then the
// editor goes while the engine it works on still exists. Releasing the effect comes last because
// that may delete it.
PlugView::~PlugView() {
    if (view->isOpen()) removed();
    setFrame(nullptr);
    view.reset();
    static_cast<IComponent&>(owner).release();
}

tresult VST3_CALL PlugView::queryInterface(const TUID iid, void** object) {
    if (!object) return kInvalidArgument;
    *object = nullptr;
    if (sameUid(iid, kFUnknownIid) || sameUid(iid, kIPlugViewIid))
        *object = static_cast<IPlugView*>(this);
    else if (sameUid(iid, kIPlugViewContentScaleSupportIid))
        *object = static_cast<IPlugViewContentScaleSupport*>(this);
    else if (sameUid(iid, kIEventHandlerIid))
        *object = static_cast<IEventHandler*>(this);
    else if (sameUid(iid, kITimerHandlerIid))
        *object = static_cast<ITimerHandler*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 VST3_CALL PlugView::addRef() {
    return (uint32)(references.fetch_add(1) + 1);
}

uint32 VST3_CALL PlugView::release() {
    int32_t left = references.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return (uint32)left;
}

tresult VST3_CALL PlugView::isPlatformTypeSupported(FIDString type) {
    return type && std::strcmp(type, kOwnPlatform) == 0 ? kResultTrue : kResultFalse;
}

tresult VST3_CALL PlugView::attached(void* parent, FIDString type) {
    if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
    if (view->isOpen()) removed();
    if (!view->open(parent)) return kResultFalse;
    owner.setViewListener(this);
    startIdling();
    return kResultOk;
}

tresult VST3_CALL PlugView::removed() {
    stopIdling();
    // Returns only once no thread is inside a listener call, so parameterStored cannot reach the
    // editor while it closes.
    owner.setViewListener(nullptr);
    view->close();
    return kResultOk;
}

tresult VST3_CALL PlugView::onWheel(float distance) {
    return view->onWheel(distance) ? kResultTrue : kResultFalse;
}

tresult VST3_CALL PlugView::getSize(ViewRect* size) {
    if (!size) return kInvalidArgument;
    *size = ViewRect{0, 0, view->width(), view->height()};
    return kResultOk;
}

tresult VST3_CALL PlugView::onSize(ViewRect* newSize) {
    return newSize ? kResultOk : kInvalidArgument;
}

tresult VST3_CALL PlugView::checkSizeConstraint(ViewRect* rect) {
    if (!rect) return kInvalidArgument;
    *rect = ViewRect{rect->left, rect->top, rect->left + view->width(), rect->top + view->height()};
    return kResultTrue;
}

tresult VST3_CALL PlugView::setFrame(IPlugFrame* frame) {
    // Taken before the old frame is released, so that setting the same frame again cannot drop its
    // count to zero in between.
    if (frame) frame->addRef();
    if (runLoop) {
        // The registrations belong to the old run loop and must be withdrawn while its pointer is
        // still held.
        stopIdling();
        runLoop->release();
        runLoop = nullptr;
    }
    if (plugFrame) plugFrame->release();
    plugFrame = frame;
#ifndef _WIN32
    void* loop = nullptr;
    if (plugFrame && plugFrame->queryInterface(kIRunLoopIid.bytes, &loop) == kResultOk)
        runLoop = static_cast<IRunLoop*>(loop);
    // A new frame while attached: the refresh moves to its run loop.
    if (view->isOpen()) startIdling();
#endif
    return kResultOk;
}

// The host's content scale: 1, 1.5 and 2 are drawn with artwork made for
// them; any other is refused and the editor keeps its scale. An open window
// is rebuilt at the new size (its X connection may be a new one, so the run
// loop watches it afresh) and the host's frame is asked to resize its own.
tresult VST3_CALL PlugView::setContentScaleFactor(ScaleFactor factor) {
    const bool open = view->isOpen();
    if (open) stopIdling();
    const bool accepted = view->setScaleFactor((double)factor);
    if (open) startIdling();
    if (!accepted) return kResultFalse;
    if (open && plugFrame) {
        ViewRect size{0, 0, view->width(), view->height()};
        plugFrame->resizeView(this, &size);
    }
    return kResultOk;
}

void PlugView::startIdling() {
#ifdef _WIN32
    // Without a window the system picks the id, and 0 means failure. The callback comes through
    // this thread's message loop, so the map entry is in place before the first tick.
    UINT_PTR id = SetTimer(nullptr, 0, (UINT)kRefreshMilliseconds, refreshTimer);
    if (id) {
        std::lock_guard<std::mutex> hold(timerLock);
        timerViews()[id] = this;
        windowsTimer = id;
    }
#else
    if (!runLoop) return;
    int descriptor = x11::connectionFileDescriptor();
    // The flags record what the host accepted, so a repeated call registers nothing twice and
    // stopIdling withdraws only what was taken.
    if (descriptor >= 0 && !handlerRegistered)
        handlerRegistered = runLoop->registerEventHandler(this, descriptor) == kResultOk;
    if (!timerRegistered)
        timerRegistered = runLoop->registerTimer(this, kRefreshMilliseconds) == kResultOk;
#endif
}

void PlugView::stopIdling() {
#ifdef _WIN32
    if (windowsTimer) {
        KillTimer(nullptr, windowsTimer);
        std::lock_guard<std::mutex> hold(timerLock);
        timerViews().erase(windowsTimer);
        windowsTimer = 0;
    }
#else
    if (!runLoop) return;
    if (handlerRegistered) runLoop->unregisterEventHandler(this);
    if (timerRegistered) runLoop->unregisterTimer(this);
    handlerRegistered = timerRegistered = false;
#endif
}

void VST3_CALL PlugView::onFDIsSet(FileDescriptor) {
    if (view->isOpen()) view->idle();
}

void VST3_CALL PlugView::onTimer() {
    if (view->isOpen()) view->idle();
}

// --- EffectController.

void PlugView::setParameterFromEditor(int index, float value) {
    EngineController::setParameterFromEditor(index, value);
    if (isParameter(index) && owner.componentHandler())
        owner.componentHandler()->performEdit((ParamID)index, hostValueOf(index, value));
}

void PlugView::beginGesture(int index) {
    if (isParameter(index) && owner.componentHandler())
        owner.componentHandler()->beginEdit((ParamID)index);
}

void PlugView::endGesture(int index) {
    if (isParameter(index) && owner.componentHandler())
        owner.componentHandler()->endEdit((ParamID)index);
}

void PlugView::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    EngineController::selectProgram(program);
    if (IComponentHandler* host = owner.componentHandler()) {
        // Matches the rounding in applyChange: with 16 programs, program 3 would be sent as 3 / 15
        // = 0.2, and floor(0.2 × 15 + 0.5) gives 3 again.
        const ParamValue value = program / (double)(kProgramCount - 1);
        host->beginEdit(kProgramParamId);
        host->performEdit(kProgramParamId, value);
        host->endEdit(kProgramParamId);
    }
    owner.valuesChangedByEditor();
}

void PlugView::programsChanged() {
    owner.valuesChangedByEditor();
}

// Can run on the audio thread in the middle of a block, and setViewListener waits for it to
// return, so it must stay short and never call removed. The value is ignored because tellView
// passes a constant 0.
void PlugView::parameterStored(int index, float) {
    view->setParameter(index);
}
