// File dialogs that answer when the test says so: what the editor asked
// for, whether its dialog is still open, and the answer given on a later
// poll. The tests of the editor's dialogs that answer later use it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/platform/file_dialog.h"

class ScriptedFileDialogs : public FileDialogs {
public:
    struct Shown {
        FileDialogRequest request;
        std::optional<ChosenFile> answer;  // given to the next poll
        bool open = true;                  // false once the editor let go of it
        int polls = 0;
    };

    std::unique_ptr<FileDialog> open(const FileDialogRequest& request) override {
        if (refuse) return nullptr;
        shown.push_back(std::make_shared<Shown>(Shown{request, std::nullopt, true, 0}));
        return std::make_unique<Dialog>(shown.back());
    }

    // The last dialog shown.
    Shown& last() { return *shown.back(); }
    void answer(ChosenFile file) { last().answer = std::move(file); }

    std::vector<std::shared_ptr<Shown>> shown;
    bool refuse = false;  // no dialog can be shown

private:
    class Dialog : public FileDialog {
    public:
        explicit Dialog(std::shared_ptr<Shown> of) : state(std::move(of)) {}
        ~Dialog() override { state->open = false; }
        std::optional<ChosenFile> poll() override {
            ++state->polls;
            return state->answer;
        }

    private:
        std::shared_ptr<Shown> state;
    };
};
