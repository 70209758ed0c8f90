// Base of a plug-in's editor window. The effect owns one; the dispatcher
// forwards the host's editor requests to it.
#pragma once

#include "formats/vst2/interface/aeffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;

    virtual AudioEffect* getEffect() { return effect; }
    // Stores a pointer to the editor's rectangle; answers false when there is none.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // parent: an HWND on Windows, an X11 window id on Linux.
    virtual bool open(void* parent) {
        systemWindow = parent;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstInt32 /*character*/, VstInt32 /*virtualKey*/, float /*modifiers*/) {
        return false;
    }
    virtual bool onKeyUp(VstInt32 /*character*/, VstInt32 /*virtualKey*/, float /*modifiers*/) {
        return false;
    }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMode(VstInt32 /*mode*/) { return false; }
    // Called by the effect after it stored a parameter value, from whatever
    // thread changed it. An editor only records the change here.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
