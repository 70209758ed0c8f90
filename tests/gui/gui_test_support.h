// Shared pieces of the toolkit tests: a listener that records what the
// controls report, and an editor that opens a headless frame and records what
// the frame asks of it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/frame_owner.h"
#include "gui/knob_mode.h"
#include "gui/platform/headless/headless_window.h"
#include "gui/vstgui.h"

namespace guitest {

struct Change {
    long tag;
    float value;
    bool operator==(const Change&) const = default;
};

class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext* context, CControl* control) override {
        contextSeen = contextSeen && context != nullptr;
        changes.push_back({control->getTag(), control->getValue()});
    }
    long controlModifierClicked(CDrawContext*, CControl* control, long buttons) override {
        modifierClicks.push_back({control->getTag(), (float)buttons});
        return takeModifierClicks ? 1 : 0;
    }
    std::vector<Change> changes;
    std::vector<Change> modifierClicks;
    bool takeModifierClicks = false;
    bool contextSeen = true;
};

// What a frame asked of its owner.
enum class FrameRequest { beginEdit, endEdit, idle };
struct OwnerCall {
    FrameRequest request;
    long tag;
};

// An editor whose open builds a headless frame of the given size, recording
// what the frame asks of it.
class TestEditor : public FrameOwner {
public:
    TestEditor(CCoord frameWidth, CCoord frameHeight) : width(frameWidth), height(frameHeight) {}
    ~TestEditor() { delete frame; }
    TestEditor(const TestEditor&) = delete;
    TestEditor& operator=(const TestEditor&) = delete;

    bool open(void*) {
        frame = new CFrame(CRect(0, 0, width, height), nullptr, this);
        return true;
    }
    void close() {
        delete frame;
        frame = nullptr;
    }
    bool setKnobMode(long mode) { return setGlobalKnobMode(mode); }
    CFrame* getFrame() const { return frame; }
    HeadlessWindow& window() { return *headlessWindowOf(frame); }

    void beginEdit(long tag) override { calls.push_back({FrameRequest::beginEdit, tag}); }
    void endEdit(long tag) override { calls.push_back({FrameRequest::endEdit, tag}); }
    void doIdleStuff() override { calls.push_back({FrameRequest::idle, 0}); }

    std::vector<OwnerCall> calls;
    std::vector<OwnerCall> callsOf(FrameRequest request) const {
        std::vector<OwnerCall> out;
        for (const OwnerCall& c : calls)
            if (c.request == request) out.push_back(c);
        return out;
    }

private:
    CCoord width, height;
    CFrame* frame = nullptr;
};

// A frame with its editor, ready for controls.
struct FrameFixture {
    explicit FrameFixture(CCoord width = 200, CCoord height = 120)
        : ownEditor(width, height), editor(&ownEditor) {
        editor->open(nullptr);
    }
    CFrame& frame() { return *editor->getFrame(); }
    HeadlessWindow& window() { return editor->window(); }
    template <class View>
    View* add(View* view) {
        frame().addView(view);
        return view;
    }

    TestEditor ownEditor;
    TestEditor* editor;
    RecordingListener listener;
};

// A bitmap of one colour.
inline CBitmap* solidBitmap(CCoord w, CCoord h, CColor color) {
    auto* bitmap = new CBitmap(w, h);
    bitmap->surface().fill(packPixel(color));
    return bitmap;
}

inline std::string artefactPath(const std::string& name) {
    return name;
}

}  // namespace guitest
