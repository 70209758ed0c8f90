// The file buttons with dialogs that answer later: the dialog each asks
// for, the host idling while it is open, the file written or read when it
// answers, one dialog at a time, closing the editor cancelling it, and what
// the editor says when a file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/preset_file_commands.h"
#include "editor_fixture.h"
#include "engine/preset_codec.h"
#include "tests/support/scripted_file_dialogs.h"

namespace {

using namespace editortest;
namespace fs = std::filesystem;

// The scripted dialogs record each request and stay open until a test answers them, so a test can
// act between the button press and the answer. The folder is separate for each test.
class EditorDialogs : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        folder = fs::temp_directory_path() /
                 ("vornak-dialogs-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The base SetUp must have provided the editor first.
        editor->setFileDialogs(&dialogs);
    }
    void TearDown() override {
        OpenEditor::TearDown();
        fs::remove_all(folder);
    }
    std::string at(const char* name) const { return (folder / name).string(); }
    void writeFile(const char* name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when this returns.
        std::ofstream(at(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }
    std::vector<uint8_t> programImage(float reso, const char* name) {
        // A second effect supplies the data, so the one under test stays unchanged until a load.
        // Both name and resonance go into program 0, its current program, which is the one
        // encoded.
        auto other = makeAudio();
        other->program(0).name.set(name);
        other->setParameter(kParamReso, reso);
        std::vector<uint8_t> image(kProgramFileSize);
        encodeProgram(other->engine(), image);
        return image;
    }
    std::vector<uint8_t> bankImage() {
        auto other = makeAudio();
        std::vector<uint8_t> image(kBankFileSize);
        encodeBank(other->engine(), image);
        return image;
    }
    // Only leaves the answer with the dialog. The editor polls for it in idle, so nothing is
    // loaded or saved until the next idle call.
    void chose(const std::string& path) { dialogs.answer({ChosenFile::chosen, path}); }

    fs::path folder;
    ScriptedFileDialogs dialogs;
};

TEST_F(EditorDialogs, EachButtonAsksForItsDialog) {
    struct Case {
        // A pointer to member lets the table name a button without an editor; it is applied to the
        // open editor in the loop.
        CKickButton* MxEditor::*button;
        FileDialogKind kind;
        const char* title;
        const char* pattern;
    };
    const Case cases[] = {
        {&MxEditor::programSaveButton, FileDialogKind::save, "Save program", "*.fxp"},
        {&MxEditor::programLoadButton, FileDialogKind::open, "Load program", "*.fxp"},
        {&MxEditor::bankSaveButton, FileDialogKind::save, "Save bank", "*.fxb"},
        {&MxEditor::bankLoadButton, FileDialogKind::open, "Load bank", "*.fxb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Counting from here shows that one click, press and release together, asks for exactly
        // one dialog.
        const size_t before = dialogs.shown.size();
        click((editor->*c.button)->getViewSize());
        ASSERT_EQ(dialogs.shown.size(), before + 1);  // the release shows none
        const FileDialogRequest& asked = dialogs.last().request;
        EXPECT_EQ(asked.kind, c.kind);
        EXPECT_EQ(asked.title, c.title);
        ASSERT_EQ(asked.filters.size(), 2u);
        EXPECT_STREQ(asked.filters[0].pattern, c.pattern);
        EXPECT_STREQ(asked.filters[1].pattern, "*.*");
        // The dialog has to be answered and collected before the next row, because a button
        // pressed while one is open is ignored.
        dialogs.answer({ChosenFile::cancelled, {}});
        editor->idle();
        EXPECT_FALSE(editor->fileDialogIsOpen());
    }
}

TEST_F(EditorDialogs, TheLoadWaitsForTheAnswerWhileTheHostIdles) {
    writeFile("one.fxp", programImage(0.9f, "From file"));
    audio->setProgram(3);
    click(editor->programLoadButton->getViewSize());
    ASSERT_TRUE(editor->fileDialogIsOpen());
    // The host goes on idling and the knobs go on working meanwhile.
    for (int i = 0; i < 5; ++i) editor->idle();
    // One poll per idle call, and none of them waits for the user.
    EXPECT_EQ(dialogs.last().polls, 5);
    audio->setParameter(kParamDrive, 0.25f);
    EXPECT_EQ(editor->driveKnob->getValue(), 0.25f);
    EXPECT_NE(entryText(editor->programMenu, 3), "From file");

    // A second press while the dialog is open is ignored.
    click(editor->bankLoadButton->getViewSize());
    EXPECT_EQ(dialogs.shown.size(), 1u);

    // The clicks themselves already refreshed the host. Clearing the record leaves only the
    // refresh caused by the finished load.
    RecordingHost::calls().clear();
    chose(at("one.fxp"));
    editor->idle();
    EXPECT_FALSE(editor->fileDialogIsOpen());
    EXPECT_EQ(entryText(editor->programMenu, 3), "From file");
    EXPECT_EQ(audio->getParameter(kParamReso), 0.9f);
    EXPECT_FALSE(RecordingHost::callsOf(audioMasterUpdateDisplay).empty());
    EXPECT_EQ(editor->currentMessage(), "");

    // The next dialog starts in the folder of that file.
    click(editor->programSaveButton->getViewSize());
    // The folder is remembered across buttons: a load sets where the next save starts.
    EXPECT_EQ(dialogs.last().request.folder, folder.string());
    chose(at("saved"));
    editor->idle();
    EXPECT_EQ(fs::file_size(at("saved.fxp")), kProgramFileSize);
}

TEST_F(EditorDialogs, ClosingTheEditorCancelsTheDialog) {
    writeFile("one.fxp", programImage(0.9f, "From file"));
    const float reso = audio->getParameter(kParamReso);
    click(editor->programLoadButton->getViewSize());
    editor->close();
    EXPECT_FALSE(dialogs.last().open);
    EXPECT_FALSE(editor->fileDialogIsOpen());
    // An answer that arrives after the close must be dropped, even once the editor is open again
    // and idling; the unchanged resonance shows it.
    chose(at("one.fxp"));
    editor->idle();
    ASSERT_TRUE(editor->open(nullptr));
    editor->idle();
    EXPECT_EQ(audio->getParameter(kParamReso), reso);

    // Deleting the effect with a dialog open lets go of it too.
    click(editor->bankSaveButton->getViewSize());
    // The record belongs to the fixture's dialogs, not to the effect, so it can still be read
    // after the effect is deleted.
    ScriptedFileDialogs::Shown& saving = dialogs.last();
    audio.reset();
    // The editor goes with its effect, so the pointer must not be used again.
    editor = nullptr;
    EXPECT_FALSE(saving.open);
}

TEST_F(EditorDialogs, ARescaleKeepsTheDialog) {
    click(editor->programSaveButton->getViewSize());
    // Changing the scale must not count as closing the editor, which would cancel the dialog. The
    // answer given afterwards still produces the file.
    ASSERT_TRUE(editor->setScaleFactor(2.0));
    EXPECT_TRUE(dialogs.last().open);
    chose(at("scaled"));
    editor->idle();
    EXPECT_TRUE(fs::exists(at("scaled.fxp")));
}

TEST_F(EditorDialogs, RefusedFilesChangeNothingAndAreTold) {
    std::vector<uint8_t> foreign = programImage(0.9f, "x");
    // Alters the last letter of the four-byte mark 'CcnK' that opens a VST 2 preset file, leaving
    // the rest intact.
    foreign[3] = 'X';
    std::vector<uint8_t> shortProgram = programImage(0.9f, "x");
    shortProgram.resize(80);
    std::vector<uint8_t> shortBank = bankImage();
    // Four missing bytes at the very end are enough for refusal; the part that is present is not
    // loaded.
    shortBank.resize(kBankFileSize - 4);
    writeFile("foreign.fxp", foreign);
    writeFile("short.fxp", shortProgram);
    writeFile("short.fxb", shortBank);
    writeFile("bank.fxb", bankImage());
    writeFile("one.fxp", programImage(0.9f, "x"));
    // A folder that already has the target's name makes the save fail without relying on file
    // permissions.
    fs::create_directories(folder / "folder.fxp");
    struct Case {
        CKickButton* MxEditor::*button;
        const char* file;
        const char* message;
    };
    // Program and bank files share the opening mark, so loading one as the other gets its own
    // message, separate from that for a foreign file. The texts give the file's name without its
    // folder.
    const Case cases[] = {
        {&MxEditor::programLoadButton, "foreign.fxp", "foreign.fxp\nis not a Vornak preset file"},
        {&MxEditor::programLoadButton, "bank.fxb", "bank.fxb\nis a bank, not a program"},
        {&MxEditor::bankLoadButton, "one.fxp", "one.fxp\nis a program, not a bank"},
        {&MxEditor::programLoadButton, "short.fxp", "short.fxp\nis cut short: not loaded"},
        {&MxEditor::bankLoadButton, "short.fxb", "short.fxb\nis cut short: not loaded"},
        {&MxEditor::programLoadButton, "missing.fxp", "Could not read\nmissing.fxp"},
        {&MxEditor::programSaveButton, "folder.fxp", "Could not write\nfolder.fxp"},
    };
    // Program 5 with a drive of 0.77 is a state that none of the files contains, so a load that
    // got part of the way would show up in the checks below.
    audio->setProgram(5);
    audio->setParameter(kParamDrive, 0.77f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        click((editor->*c.button)->getViewSize());
        // (The load buttons refresh the host on press and release, as always.)
        RecordingHost::calls().clear();
        chose(at(c.file));
        editor->idle();
        EXPECT_EQ(editor->currentMessage(), c.message);
        // The editor keeps the text and the response view displays it; both have to agree.
        EXPECT_EQ(editor->scope->message(), c.message);
        EXPECT_EQ(audio->getProgram(), 5);
        EXPECT_EQ(audio->getParameter(kParamDrive), 0.77f);
        EXPECT_EQ(entryText(editor->programMenu, 0), "LP 30dB");
        // A refused file changes nothing, so the host gets no further refresh.
        EXPECT_TRUE(RecordingHost::callsOf(audioMasterUpdateDisplay).empty());
    }
}

TEST_F(EditorDialogs, ACancelSaysNothingAndAMessageGoesAway) {
    // What the response view shows, pixel by pixel.
    auto scopePixels = [&] {
        // Copies the view's rectangle from the frame's surface, so two pictures can be compared as
        // a whole.
        std::vector<uint32_t> pixels;
        const CRect r = editor->scope->getViewSize();
        for (CCoord y = r.top; y < r.bottom; ++y)
            for (CCoord x = r.left; x < r.right; ++x)
                pixels.push_back(frame().surface().pixel(x, y));
        return pixels;
    };
    editor->idle();
    // Taken after an idle call so that the curve is already drawn; it is the picture the view must
    // return to.
    const std::vector<uint32_t> plain = scopePixels();
    editor->setMessageDuration(std::chrono::milliseconds(100));
    // With no dialog to wait for, the message is set during the click itself, before any idle
    // call.
    dialogs.refuse = true;
    click(editor->programLoadButton->getViewSize());
    EXPECT_EQ(editor->currentMessage(), "No file dialog could be shown");
    editor->idle();
    EXPECT_NE(scopePixels(), plain);  // the line of text over the curve
    // Longer than the 100 ms the message lasts. It is the idle call afterwards that removes the
    // text and redraws the curve.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    editor->idle();
    EXPECT_EQ(editor->currentMessage(), "");
    EXPECT_EQ(editor->scope->message(), "");
    // An exact match shows that no pixel of the text is left over the curve.
    EXPECT_EQ(scopePixels(), plain);

    dialogs.refuse = false;
    click(editor->bankLoadButton->getViewSize());
    // A cancel is the user's own choice and not a failure, so unlike the refused dialog above it
    // leaves no message.
    dialogs.answer({ChosenFile::cancelled, {}});
    editor->idle();
    EXPECT_EQ(editor->scope->message(), "");
    EXPECT_EQ(entryText(editor->programMenu, 0), "LP 30dB");
}

}  // namespace
