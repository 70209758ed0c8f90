// Linux file dialogs. The editor's dialogs answer later (FileDialogs): the
// desktop's portal first, then a dialog program (zenity, kdialog), last the
// toolkit's own chooser window; a dialog that turns out to be unavailable
// after it started (a bus without a portal) hands over to the next. The
// waiting FileChooser shows only the dialog programs and blocks until they
// answer, for callers that may block.
#include <time.h>

#include "gui/platform/file_chooser.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/posix/dialog_program.h"
#include "gui/platform/x11/x11_file_chooser.h"
#ifdef VORNAK_HAVE_DBUS
#include "gui/platform/posix/portal_file_dialog.h"
#endif

namespace {

using DialogOpener = std::unique_ptr<FileDialog> (*)(const FileDialogRequest&);

const DialogOpener dialogsInOrder[] = {
#ifdef VORNAK_HAVE_DBUS
    openPortalDialog,
#endif
    openDialogProgram,
    openToolkitFileDialog,
};
constexpr size_t dialogCount = sizeof dialogsInOrder / sizeof dialogsInOrder[0];

// The first dialog that can be shown, and the next one whenever the shown
// one answers that it is unavailable after all.
class FirstAvailableDialog : public FileDialog {
public:
    explicit FirstAvailableDialog(const FileDialogRequest& asked) : request(asked) { openNext(); }

    bool isShown() const { return current != nullptr; }

    std::optional<ChosenFile> poll() override {
        if (answer) return answer;
        while (current) {
            std::optional<ChosenFile> got = current->poll();
            if (!got) return std::nullopt;
            if (got->outcome != ChosenFile::unavailable) {
                answer = got;
                current.reset();
                return answer;
            }
            openNext();
        }
        answer = ChosenFile{ChosenFile::unavailable, {}};
        return answer;
    }

private:
    void openNext() {
        current.reset();
        while (!current && next < dialogCount) current = dialogsInOrder[next++](request);
    }

    FileDialogRequest request;
    size_t next = 0;
    std::unique_ptr<FileDialog> current;
    std::optional<ChosenFile> answer;
};

class SystemFileDialogs : public FileDialogs {
public:
    std::unique_ptr<FileDialog> open(const FileDialogRequest& request) override {
        auto dialog = std::make_unique<FirstAvailableDialog>(request);
        if (!dialog->isShown()) return nullptr;
        return dialog;
    }
};

class WaitingChooser : public FileChooser {
public:
    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) override {
        FileDialogRequest request;
        request.kind = kind;
        request.filters.assign(filters.begin(), filters.end());
        std::unique_ptr<FileDialog> dialog = openDialogProgram(request);
        if (!dialog) return {ChosenFile::unavailable, {}};
        for (;;) {
            if (std::optional<ChosenFile> answer = dialog->poll()) return *answer;
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
};

}  // namespace

std::unique_ptr<FileDialogs> makeSystemFileDialogs() {
    return std::make_unique<SystemFileDialogs>();
}

std::unique_ptr<FileChooser> makeSystemFileChooser() {
    return std::make_unique<WaitingChooser>();
}
