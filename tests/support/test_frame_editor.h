// A minimal editor for the toolkit's window tests: it opens a 778 x 167
// frame in the host's window and the test fills it with controls (the ones
// every window test has are made below); the listener prints and counts
// every value change.
#pragma once

#include <cstdio>
#include <initializer_list>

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

// A knob where the face has its large one, at 0.3: a drag of 60 pixels up
// takes it to 0.6 in linear mode.
inline CKnob* addTestKnob(CFrame* frame, CControlListener* listener, CBitmap* face,
                          CBitmap* handle) {
    auto* knob = new CKnob(CRect(157, 14, 218, 75), listener, 1, face, handle, CPoint(157, 14));
    knob->setTransparency(true);
    knob->setInsetValue(6);
    knob->setValue(0.3f);
    frame->addView(knob);
    return knob;
}

// A menu with the given entries, the second one chosen; a click at 110, 46
// opens it.
inline COptionMenu* addTestMenu(CFrame* frame, CControlListener* listener,
                                std::initializer_list<const char*> entries, long perColumn) {
    auto* menu = new COptionMenu(CRect(78, 39, 144, 53), listener, 110, nullptr, nullptr,
                                 kCheckStyle | kShadowText);
    menu->setBackColor(CColor{75, 75, 75, 255});
    menu->setFrameColor(CColor{75, 75, 75, 255});
    menu->setNbItemsPerColumn(perColumn);
    for (const char* name : entries) menu->addEntry(name);
    menu->setCurrent(1);
    frame->addView(menu);
    return menu;
}

// An on/off button, off; a click at 361, 124 lights it.
inline COnOffButton* addTestOnOffButton(CFrame* frame, CControlListener* listener,
                                        CBitmap* switchBitmap) {
    auto* onOff = new COnOffButton(CRect(354, 117, 369, 131), listener, 7, switchBitmap, 0);
    onOff->setTransparency(true);
    frame->addView(onOff);
    return onOff;
}
