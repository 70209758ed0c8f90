// Our declarations of the VST3 editor-view interfaces: the view, the
// host's frame around it, content scaling, and on Linux the host's run
// loop (file-descriptor and timer callbacks: Linux hosts have no idle call).
#pragma once

#include "formats/vst3/interface/vst3_base.h"

namespace vst3 {

// Edges, not a size: width is right - left and height is bottom - top, so {0, 0, 400, 300} is 400
// wide and 300 high.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};
// Host and plug-in pass this struct by pointer between separately built binaries, so the layout
// must stay four int32 without padding: 4 × 4 = 16 bytes.
static_assert(sizeof(ViewRect) == 16);

// Window kinds a view may be attached to.
constexpr char kPlatformTypeHWND[] = "HWND";
constexpr char kPlatformTypeX11EmbedWindowID[] = "X11EmbedWindowID";

class IPlugFrame;

// The order of the virtual methods is the order of the vtable slots the host calls. Reordering
// them, inserting one or adding a virtual destructor would make the host call the wrong method.
class IPlugView : public FUnknown {
public:
    virtual tresult VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult VST3_CALL attached(void* parent, FIDString type) = 0;
    virtual tresult VST3_CALL removed() = 0;
    virtual tresult VST3_CALL onWheel(float distance) = 0;
    virtual tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult VST3_CALL onFocus(TBool state) = 0;
    virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult VST3_CALL canResize() = 0;
    // rect goes both ways: the host passes the size it proposes and the view overwrites it with
    // one it accepts.
    virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
};
// queryInterface recognises an interface by comparing these 16 bytes, so a changed word makes it
// unknown to the other side.
constexpr Uid kIPlugViewIid = makeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

class IPlugFrame : public FUnknown {
public:
    virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
};
constexpr Uid kIPlugFrameIid = makeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

class IPlugViewContentScaleSupport : public FUnknown {
public:
    using ScaleFactor = float;
    virtual tresult VST3_CALL setContentScaleFactor(ScaleFactor factor) = 0;
};
constexpr Uid kIPlugViewContentScaleSupportIid =
    makeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

// Linux: the host's run loop, asked of the IPlugFrame.
using FileDescriptor = int;
using TimerInterval = uint64;

class IEventHandler : public FUnknown {
public:
    virtual void VST3_CALL onFDIsSet(FileDescriptor fd) = 0;
};
constexpr Uid kIEventHandlerIid = makeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

class ITimerHandler : public FUnknown {
public:
    virtual void VST3_CALL onTimer() = 0;
};
constexpr Uid kITimerHandlerIid = makeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

class IRunLoop : public FUnknown {
public:
    virtual tresult VST3_CALL registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    // Removal names the handler alone, with no descriptor to tell several registrations of one
    // handler apart.
    virtual tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult VST3_CALL registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
};
constexpr Uid kIRunLoopIid = makeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

}  // namespace vst3
