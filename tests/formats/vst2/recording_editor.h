// An editor that records what the effect tells it and raises a flag when
// it is deleted.
#pragma once

#include <vector>

#include "formats/vst2/interface/aeff_editor.h"

class RecordingEditor : public AEffEditor {
public:
    RecordingEditor(AudioEffect* owner, bool* deletedFlag = nullptr)
        : AEffEditor(owner), deleted(deletedFlag) {}
    ~RecordingEditor() override {
        if (deleted) *deleted = true;
    }
    void setParameter(VstInt32 index, float value) override { calls.push_back({index, value}); }

    struct Call {
        VstInt32 index;
        float value;
    };
    std::vector<Call> calls;
    bool* deleted;
};
