// A file chooser that answers from a script instead of asking anyone: the
// tests of the file commands (and of the buttons that start them) use it.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "gui/platform/file_chooser.h"

class ScriptedFileChooser : public FileChooser {
public:
    void willChoose(std::string path) { answers.push_back({ChosenFile::chosen, std::move(path)}); }
    void willCancel() { answers.push_back({ChosenFile::cancelled, {}}); }
    void willBeUnavailable() { answers.push_back({ChosenFile::unavailable, {}}); }

    // With the script used up, every further dialog is cancelled.
    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) override {
        asked.push_back({kind, std::vector<FileFilter>(filters.begin(), filters.end())});
        if (answers.empty()) return {ChosenFile::cancelled, {}};
        ChosenFile answer = answers.front();
        answers.pop_front();
        return answer;
    }

    struct Request {
        FileDialogKind kind;
        std::vector<FileFilter> filters;
    };
    std::vector<Request> asked;

private:
    std::deque<ChosenFile> answers;
};
