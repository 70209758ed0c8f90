// A minimal effect and editor for the toolkit's window tests: the editor
// opens a 778 x 167 frame in the host's window and the test fills it with
// controls; the listener prints and counts every value change.
#pragma once

#include <cstdio>

#include "gui/vstgui.h"
#include "vst/audio_effect.h"

class TestEffect : public AudioEffect {
public:
    TestEffect() : AudioEffect(nullptr, 1, 12) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

class TestListener : public CControlListener {
public:
    void valueChanged(CDrawContext*, CControl* control) override {
        ++changes;
        std::printf("valueChanged tag %ld value %g\n", control->getTag(), control->getValue());
    }
    int changes = 0;
};

class TestFrameEditor : public AEffGUIEditor {
public:
    explicit TestFrameEditor(AudioEffect* owner) : AEffGUIEditor(owner) {
        rect.right = 778;
        rect.bottom = 167;
    }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, 778, 167), parent, this);
        return true;
    }
    void close() override {
        delete frame;
        frame = nullptr;
    }
};
