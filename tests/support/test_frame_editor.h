// A minimal editor for the toolkit's window tests: it opens a 778 x 167
// frame in the host's window and the test fills it with controls; the
// listener prints and counts every value change.
#pragma once

#include <cstdio>

#include "gui/frame_owner.h"
#include "gui/knob_mode.h"
#include "gui/vstgui.h"

class TestListener : public CControlListener {
public:
    void valueChanged(CDrawContext*, CControl* control) override {
        ++changes;
        std::printf("valueChanged tag %ld value %g\n", control->getTag(), control->getValue());
    }
    int changes = 0;
};

class TestFrameEditor : public FrameOwner {
public:
    TestFrameEditor() = default;
    ~TestFrameEditor() { delete frame; }
    TestFrameEditor(const TestFrameEditor&) = delete;
    TestFrameEditor& operator=(const TestFrameEditor&) = delete;

    bool open(void* parent) {
        frame = new CFrame(CRect(0, 0, 778, 167), parent, this);
        return true;
    }
    void close() {
        delete frame;
        frame = nullptr;
    }
    void idle() {
        if (frame) frame->idle();
    }
    bool setKnobMode(long mode) { return setGlobalKnobMode(mode); }
    CFrame* getFrame() const { return frame; }

    void beginEdit(long) override {}
    void endEdit(long) override {}
    void doIdleStuff() override {}

private:
    CFrame* frame = nullptr;
};
