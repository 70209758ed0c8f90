// The VST3 build's editor view in a real X11 window (on an Xvfb display):
// a host loads the bundle, attaches the view to a window of its own with a
// run loop of its own, drives the view only through the handlers the view
// registered (descriptor and timer), compares what the server shows with
// the face the VST 2.4 editor draws, and turns the Cutoff knob with
// pointer events, which must reach the host's component handler as one
// begin / perform... / end; a content scale of 2 while open rebuilds the
// window at 1556 x 334 and asks the host's frame for that size; the wheel
// over a knob, and a new frame while attached. Exit code 0 when all of it
// worked.
//
//   vornak_x11_plug_view_test <artefact directory>
#include <X11/Xlib.h>
#include <poll.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/vst3/interface/vst3_view.h"
#include "host/vst3/vst3_instance.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/x11_window_support.h"

using namespace vst3;

namespace {

Display* display = nullptr;

// The host's frame with its run loop: one descriptor handler, one timer.
class TestFrame final : public HostObject<IPlugFrame>, public IRunLoop {
public:
    tresult VST3_CALL queryInterface(const TUID iid, void** object) override {
        if (sameUid(iid, kIRunLoopIid)) {
            *object = static_cast<IRunLoop*>(this);
            return kResultOk;
        }
        if (sameUid(iid, kFUnknownIid) || sameUid(iid, kIPlugFrameIid)) {
            *object = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32 VST3_CALL addRef() override { return HostObject<IPlugFrame>::addRef(); }
    uint32 VST3_CALL release() override { return HostObject<IPlugFrame>::release(); }
    // A host resizes its window to the view's request.
    tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) override {
        if (!view || !newSize) return kInvalidArgument;
        requested.push_back(*newSize);
        return kResultOk;
    }
    tresult VST3_CALL registerEventHandler(IEventHandler* handler, FileDescriptor fd) override {
        eventHandler = handler;
        descriptor = fd;
        return kResultOk;
    }
    tresult VST3_CALL unregisterEventHandler(IEventHandler*) override {
        eventHandler = nullptr;
        return kResultOk;
    }
    tresult VST3_CALL registerTimer(ITimerHandler* handler, TimerInterval ms) override {
        timer = handler;
        interval = ms;
        return kResultOk;
    }
    tresult VST3_CALL unregisterTimer(ITimerHandler*) override {
        timer = nullptr;
        return kResultOk;
    }

    // What a host's loop does for milliseconds.
    void run(int milliseconds) {
        idleFor(display, milliseconds, [this] {
            if (eventHandler) {
                pollfd watched{descriptor, POLLIN, 0};
                if (poll(&watched, 1, 0) > 0) eventHandler->onFDIsSet(descriptor);
            }
            if (timer) timer->onTimer();
        });
    }

    IEventHandler* eventHandler = nullptr;
    ITimerHandler* timer = nullptr;
    FileDescriptor descriptor = -1;
    TimerInterval interval = 0;
    std::vector<ViewRect> requested;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    if (!display) return 77;
    CheckList check;

    Vst3Instance instance("view test host");
    std::string error;
    if (!instance.open(VORNAK_VST3_BUNDLE_PATH, error)) {
        std::printf("FAILED: loading %s: %s\n", VORNAK_VST3_BUNDLE_PATH, error.c_str());
        return 1;
    }
    IPlugView* view = instance.controller()->createView(kEditorViewName);
    check(view != nullptr, "createView(\"editor\") gives a view");
    if (!view) return 1;
    check(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultTrue &&
              view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue,
          "the view embeds in X11 windows");
    ViewRect size{};
    check(view->getSize(&size) == kResultOk && size.right - size.left == 778 &&
              size.bottom - size.top == 167,
          "the view is 778 x 167");
    void* scaling = nullptr;
    check(view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, &scaling) == kResultOk &&
              static_cast<IPlugViewContentScaleSupport*>(scaling)->setContentScaleFactor(1.0f) ==
                  kResultOk,
          "the view takes the host's content scale");
    if (scaling) static_cast<IPlugViewContentScaleSupport*>(scaling)->release();

    const int width = 778, height = 167;
    TestFrame frame;
    view->setFrame(&frame);
    const Window parent = makeHostWindow(display, width, height);
    check(
        view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) == kResultOk,
        "attached to the host's window");
    check(frame.eventHandler && frame.descriptor >= 0 && frame.timer && frame.interval > 0,
          "the view registered a descriptor handler and a timer with the host's run loop");
    frame.run(300);

    const Window child = onlyChild(display, parent);
    check(child != 0, "the editor's window inside the host's");

    // The VST 2.4 editor's face, drawn in memory.
    const int differences = shownDifferences(display, child, ReferenceFace().draw(),
                                             dir + "/x11_plug_view_screenshot.png");
    check(differences == 0, "the window shows the VST 2.4 editor's face (" +
                                std::to_string(differences) + " pixels differ)");

    // Cutoff knob: press at its centre, drag up, release.
    instance.handler().calls.clear();
    const float before = instance.parameter(1);
    dragUp(display, child, 187, 44, 40, -16, 8);
    frame.run(200);
    const float after = instance.parameter(1);
    std::printf("cutoff %g -> %g\n", before, after);
    check(after > before + 0.2f, "the Cutoff knob turned by a drag");
    const auto& calls = instance.handler().calls;
    size_t begins = 0, performs = 0, ends = 0;
    for (const std::string& call : calls) {
        begins += call == "begin 1";
        ends += call == "end 1";
        performs += call.rfind("perform 1 ", 0) == 0;
    }
    check(!calls.empty() && calls.front() == "begin 1" && calls.back() == "end 1" && begins == 1 &&
              ends == 1 && performs >= 1,
          "the drag reached the component handler as begin, perform..., end (" +
              std::to_string(calls.size()) + " calls)");

    // The host's wheel over the knob: a turn of one notch moves it; a
    // distance that is no number moves nothing and tells the host nothing.
    sendPointerEvent(display, child, MotionNotify, 187, 44, 0, 0);
    frame.run(100);
    for (float distance : {NAN, INFINITY, -INFINITY}) {
        instance.handler().calls.clear();
        const float held = instance.parameter(1);
        check(view->onWheel(distance) == kResultFalse && instance.parameter(1) == held &&
                  instance.handler().calls.empty(),
              "a wheel distance of " + std::to_string(distance) + " changes nothing");
    }
    const float unturned = instance.parameter(1);
    check(view->onWheel(-1.0f) == kResultTrue && instance.parameter(1) < unturned &&
              !instance.handler().calls.empty(),
          "a wheel distance of -1 turns the knob under the pointer down");

    // A new frame while attached: the refresh moves to its run loop.
    TestFrame other;
    view->setFrame(&other);
    check(!frame.eventHandler && !frame.timer && other.eventHandler && other.descriptor >= 0 &&
              other.timer && other.interval > 0,
          "a new frame while attached: its run loop refreshes the editor, the old one's no more");
    other.run(100);
    view->setFrame(&frame);
    check(frame.eventHandler && frame.timer && !other.eventHandler && !other.timer,
          "the first frame again: its run loop refreshes the editor");

    // The host's content scale while open: the editor's window is rebuilt
    // at the scaled size in the same parent, the host's frame is asked for
    // that size, and the run loop watches the X connection again.
    IPlugViewContentScaleSupport* scaleSupport = nullptr;
    if (view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, &scaling) == kResultOk)
        scaleSupport = static_cast<IPlugViewContentScaleSupport*>(scaling);
    check(scaleSupport && scaleSupport->setContentScaleFactor(2.0f) == kResultOk,
          "the open view takes content scale 2");
    frame.run(200);
    check(frame.requested.size() == 1 && frame.requested.back().right == 1556 &&
              frame.requested.back().bottom == 334,
          "the host's frame was asked for 1556 x 334");
    const Window scaled = onlyChild(display, parent);
    int shownWidth = 0, shownHeight = 0;
    check(windowSize(display, scaled, shownWidth, shownHeight) && shownWidth == 1556 &&
              shownHeight == 334,
          "the editor's window in the host's is now 1556 x 334");
    check(frame.eventHandler && frame.descriptor >= 0 && frame.timer,
          "the run loop watches the editor again after the rescale");
    check(scaleSupport && scaleSupport->setContentScaleFactor(1.25f) == kResultFalse &&
              frame.requested.size() == 1,
          "content scale 1.25 is refused and asks for no new size");
    if (scaleSupport) scaleSupport->release();

    view->removed();
    check(onlyChild(display, parent) == 0 && !frame.eventHandler && !frame.timer,
          "removed: the editor's window and the run-loop handlers are gone");
    view->setFrame(nullptr);
    view->release();
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    return check.exitCode();
}
