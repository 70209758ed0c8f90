// An effect instance with a recording host and its editor opened in a
// headless frame, plus helpers that read what the controls show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/headless_window.h"

namespace editortest {

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    float opt;
};

// The host callback every test instance gets; single-threaded use only.
struct RecordingHost {
    static std::vector<HostCall>& calls() {
        static std::vector<HostCall> recorded;
        return recorded;
    }
    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*,
                              float opt) {
        if (opcode == audioMasterVersion) return 2400;
        calls().push_back({opcode, index, opt});
        return 0;
    }
    static std::vector<HostCall> callsOf(VstInt32 opcode) {
        std::vector<HostCall> out;
        for (const HostCall& call : calls())
            if (call.opcode == opcode) out.push_back(call);
        return out;
    }
};

inline std::unique_ptr<MxAudio> makeAudio() {
    return std::make_unique<MxAudio>(&RecordingHost::callback);
}

inline MxEditor* editorOf(MxAudio& audio) {
    return &static_cast<AEffGUIEditor*>(audio.getEditor())->editor();
}

// The text a display or menu field shows now.
inline std::string shownText(const CParamDisplay* display) {
    char text[CParamDisplay::kTextSize] = {};
    if (const auto* menu = dynamic_cast<const COptionMenu*>(display))
        menu->getCurrent(text);
    else
        display->valueToText(display->getValue(), text);
    return text;
}

inline std::string entryText(const COptionMenu* menu, long index) {
    char text[COptionMenu::kMaxEntryLength + 1] = {};
    menu->getEntry(index, text);
    return text;
}

inline CPoint centreOf(const CRect& r) {
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A new instance with its window open in memory.
class OpenEditor : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingHost::calls().clear();
        audio = makeAudio();
        editor = editorOf(*audio);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->open(nullptr));
        RecordingHost::calls().clear();
    }
    void TearDown() override {
        if (editor) editor->close();
    }

    HeadlessWindow& window() { return *headlessWindowOf(editor->getFrame()); }
    CFrame& frame() { return *editor->getFrame(); }
    // Press and release over a control.
    void click(const CRect& r) { window().click(centreOf(r)); }

    std::unique_ptr<MxAudio> audio;
    MxEditor* editor = nullptr;
};

}  // namespace editortest
