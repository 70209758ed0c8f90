// Shared pieces of the toolkit tests: an effect that records what reaches the
// host, a listener that records what the controls report, and an editor that
// opens a headless frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/platform/headless/headless_window.h"
#include "gui/vstgui.h"
#include "vst/audio_effect.h"

namespace guitest {

// Host calls seen by the effect: opcode and index.
struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
};

class RecordingEffect : public AudioEffect {
public:
    RecordingEffect() : AudioEffect(&RecordingEffect::hostCallback, 1, 12) { current() = this; }
    ~RecordingEffect() override { current() = nullptr; }
    void processReplacing(float**, float**, VstInt32) override {}

    std::vector<HostCall> calls;
    std::vector<HostCall> callsOf(VstInt32 opcode) const {
        std::vector<HostCall> out;
        for (const HostCall& c : calls)
            if (c.opcode == opcode) out.push_back(c);
        return out;
    }

private:
    static RecordingEffect*& current() {
        static RecordingEffect* effect = nullptr;
        return effect;
    }
    static VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*,
                                  float) {
        if (opcode == audioMasterVersion) return 2400;
        if (current()) current()->calls.push_back({opcode, index});
        return 0;
    }
};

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

// An editor whose open builds a headless frame of the given size.
class TestEditor : public AEffGUIEditor {
public:
    TestEditor(AudioEffect* owner, CCoord width, CCoord height) : AEffGUIEditor(owner) {
        rect.right = (VstInt16)width;
        rect.bottom = (VstInt16)height;
    }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), nullptr, this);
        return true;
    }
    void close() override {
        delete frame;
        frame = nullptr;
        AEffGUIEditor::close();
    }
    HeadlessWindow& window() { return *headlessWindowOf(frame); }
};

// A frame with its editor and effect, ready for controls.
struct FrameFixture {
    explicit FrameFixture(CCoord width = 200, CCoord height = 120)
        : editor(new TestEditor(&effect, width, height)) {
        editor->open(nullptr);
    }
    CFrame& frame() { return *editor->getFrame(); }
    HeadlessWindow& window() { return editor->window(); }
    template <class View>
    View* add(View* view) {
        frame().addView(view);
        return view;
    }

    RecordingEffect effect;  // deletes the editor with itself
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
