// The Linux file chooser with stand-in dialog programs on PATH: how it
// starts them (an argument list, no shell), reads the chosen path, and
// tells a cancel from a missing program.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/preset_file_commands.h"
#include "gui/platform/file_chooser.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/posix/dialog_program.h"

namespace fs = std::filesystem;

namespace {

class DialogPrograms : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vornak-chooser-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        // The pointer from getenv may go stale once setenv changes the variable, so the text is
        // copied before PATH is replaced.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        savedDesktop = desktop ? desktop : "";
        hadDesktop = desktop != nullptr;
        // Only the stand-ins can be found.
        setenv("PATH", (folder / "bin").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        if (hadDesktop) setenv("XDG_CURRENT_DESKTOP", savedDesktop.c_str(), 1);
        fs::remove_all(folder);
    }

    // A stand-in that records its arguments, one per line, prints output
    // and exits with status.
    void installProgram(const std::string& name, const std::string& output, int status) {
        fs::path program = folder / "bin" / name;
        std::ofstream script(program);
        // The script keeps to the shell's own commands, because with this PATH it could find no
        // others. The output lands inside single quotes, so a quote in it must be given as '\''.
        // Words on the error stream must not turn up in the chosen path.
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
               << (folder / (name + ".args")).string() << "'\n"
               << "printf '%s' '" << output << "'\n"
               << "echo 'noise on the error stream' >&2\n"
               << "exit " << status << "\n";
        // The buffered text must be written out and the file closed before it is run; Linux can
        // refuse to execute a file still open for writing.
        script.close();
        fs::permissions(program, fs::perms::owner_all);
    }

    // Answers the arguments of the last run, since the script overwrites its record; empty when
    // the program never ran.
    std::vector<std::string> argumentsOf(const std::string& name) {
        std::ifstream in(folder / (name + ".args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    ChosenFile choose(FileDialogKind kind, std::span<const FileFilter> filters) {
        return makeSystemFileChooser()->choose(kind, filters);
    }

    fs::path folder;
    std::string savedPath, savedDesktop;
    bool hadDesktop = false;
};

TEST_F(DialogPrograms, ZenitySaveDialogAndItsPath) {
    // Shell characters in the path reach the caller untouched.
    const std::string path = "/tmp/a b/$(touch x); it's.fxp";
    // The shell reads it'\''s as it's: close the quote, one escaped quote, open again. The final
    // line break is printed too, and the chooser has to drop it for the path to match.
    installProgram("zenity", "/tmp/a b/$(touch x); it'\\''s.fxp\n", 0);
    ChosenFile file = choose(FileDialogKind::save, programFileFilters);
    ASSERT_EQ(file.outcome, ChosenFile::chosen);
    EXPECT_EQ(file.path, path);
    EXPECT_EQ(argumentsOf("zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--file-filter=Vornak single preset (*.fxp) | *.fxp",
                                        "--file-filter=All files(*.*) | *"}));
}

TEST_F(DialogPrograms, ZenityOpenDialog) {
    installProgram("zenity", "/home/me/all.fxb\n", 0);
    ChosenFile file = choose(FileDialogKind::open, bankFileFilters);
    ASSERT_EQ(file.outcome, ChosenFile::chosen);
    EXPECT_EQ(file.path, "/home/me/all.fxb");
    EXPECT_EQ(argumentsOf("zenity"),
              (std::vector<std::string>{"--file-selection",
                                        "--file-filter=Vornak preset bank (*.fxb) | *.fxb",
                                        "--file-filter=All files(*.*) | *"}));
}

TEST_F(DialogPrograms, ANonZeroExitOrNoPathIsACancel) {
    // The exit status outranks the output: a path is printed here, but status 1 makes it a cancel.
    installProgram("zenity", "/tmp/ignored.fxp\n", 1);
    EXPECT_EQ(choose(FileDialogKind::save, programFileFilters).outcome, ChosenFile::cancelled);
    installProgram("zenity", "", 0);
    EXPECT_EQ(choose(FileDialogKind::open, programFileFilters).outcome, ChosenFile::cancelled);
}

TEST_F(DialogPrograms, WithoutADialogProgramNothingCanBeChosen) {
    EXPECT_EQ(choose(FileDialogKind::save, programFileFilters).outcome, ChosenFile::unavailable);
    // A file of that name that cannot be run does not count.
    std::ofstream(folder / "bin" / "zenity") << "not a program";
    // Without the execute bit the file is there but cannot be started, which must give unavailable
    // and not cancelled.
    fs::permissions(folder / "bin" / "zenity", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(choose(FileDialogKind::save, programFileFilters).outcome, ChosenFile::unavailable);
}

TEST_F(DialogPrograms, KdialogWhenZenityIsMissingOrOnKde) {
    installProgram("kdialog", "/data/mine.fxp\n", 0);
    ChosenFile file = choose(FileDialogKind::save, programFileFilters);
    ASSERT_EQ(file.outcome, ChosenFile::chosen);
    EXPECT_EQ(file.path, "/data/mine.fxp");
    // kdialog takes the starting folder as a plain argument, here a dot, and wants the pattern
    // before the description, the reverse of zenity's order.
    EXPECT_EQ(argumentsOf("kdialog"),
              (std::vector<std::string>{"--getsavefilename", ".",
                                        "*.fxp|Vornak single preset (*.fxp)", "*|All files(*.*)"}));

    // Both programs exist from here on, and their different paths show which one ran: zenity with
    // no desktop set, kdialog once it is KDE.
    installProgram("zenity", "/from/zenity.fxb\n", 0);
    EXPECT_EQ(choose(FileDialogKind::open, bankFileFilters).path, "/from/zenity.fxb");
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_EQ(choose(FileDialogKind::open, bankFileFilters).path, "/data/mine.fxp");
    EXPECT_EQ(argumentsOf("kdialog")[0], "--getopenfilename");
}

// The editor's dialogs: the program runs while the caller goes on, and
// the request's title and folder reach it.
TEST_F(DialogPrograms, TheDialogAnswersLaterWithItsTitleAndFolder) {
    installProgram("zenity", "/home/me/one.fxp\n", 0);
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Save program";
    request.filters.assign(std::begin(programFileFilters), std::end(programFileFilters));
    // Given without a final slash; the expected argument has one, which marks it as a folder to
    // start in and not a suggested file name.
    request.folder = "/home/me/my presets";
    std::unique_ptr<FileDialog> dialog = openDialogProgram(request);
    ASSERT_NE(dialog, nullptr);
    std::optional<ChosenFile> answer;
    // An empty optional means the program is still running. 500 rounds of 10 ms wait about 5
    // seconds, so a missing answer fails the test instead of blocking it.
    for (int i = 0; i < 500 && !answer; ++i) {
        answer = dialog->poll();
        if (!answer) usleep(10000);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, ChosenFile::chosen);
    EXPECT_EQ(answer->path, "/home/me/one.fxp");
    EXPECT_EQ(argumentsOf("zenity"),
              (std::vector<std::string>{"--file-selection", "--title=Save program", "--save",
                                        "--confirm-overwrite", "--filename=/home/me/my presets/",
                                        "--file-filter=Vornak single preset (*.fxp) | *.fxp",
                                        "--file-filter=All files(*.*) | *"}));

    installProgram("kdialog", "", 1);
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    request.kind = FileDialogKind::open;
    dialog = openDialogProgram(request);
    ASSERT_NE(dialog, nullptr);
    // Without the reset the earlier answer would end the loop before the first poll and be tested
    // again.
    answer.reset();
    for (int i = 0; i < 500 && !answer; ++i) {
        answer = dialog->poll();
        if (!answer) usleep(10000);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, ChosenFile::cancelled);
    EXPECT_EQ(argumentsOf("kdialog"),
              (std::vector<std::string>{"--title", "Save program", "--getopenfilename",
                                        "/home/me/my presets/",
                                        "*.fxp|Vornak single preset (*.fxp)", "*|All files(*.*)"}));
}

// A host that ignores SIGCHLD has its children reaped for it: the answer
// is still read, from the program's output.
TEST_F(DialogPrograms, AHostIgnoringChildrenStillGetsTheAnswer) {
    installProgram("zenity", "/home/me/kept.fxb\n", 0);
    FileDialogRequest request;
    request.filters.assign(std::begin(bankFileFilters), std::end(bankFileFilters));
    struct sigaction ignore {
    }, previous{};
    // With SIGCHLD ignored the kernel discards the exit status, so waiting for the child cannot
    // tell a choice from a cancel.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &previous);
    std::unique_ptr<FileDialog> dialog = openDialogProgram(request);
    std::optional<ChosenFile> answer;
    for (int i = 0; dialog && i < 500 && !answer; ++i) {
        answer = dialog->poll();
        if (!answer) usleep(10000);
    }
    // The dialog is dropped while SIGCHLD is still ignored. The assertions, even the one that
    // catches a null dialog, wait until the old action is back, since a failed ASSERT leaves the
    // function at once.
    dialog.reset();
    sigaction(SIGCHLD, &previous, nullptr);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, ChosenFile::chosen);
    EXPECT_EQ(answer->path, "/home/me/kept.fxb");
}

// A dialog program that never answers: polling returns at once, and letting
// go of the dialog ends the program and what it started, reaped.
TEST_F(DialogPrograms, LettingGoOfTheDialogEndsTheProgram) {
    const fs::path pids = folder / "pids";
    {
        // The script writes its own id and that of sleep to a .part file and then renames it, so
        // the reader below sees either no file or both numbers. Its final wait keeps the shell
        // alive. The inner block closes the stream before the program is started.
        std::ofstream script(folder / "bin" / "zenity");
        // PATH holds only the stand-ins: sleep comes from the system's folders.
        script << "#!/bin/sh\nPATH=/usr/bin:/bin\nsleep 60 &\necho $$ $! > '" << pids.string()
               << ".part'\nmv '" << pids.string() << ".part' '" << pids.string() << "'\nwait\n";
    }
    fs::permissions(folder / "bin" / "zenity", fs::perms::owner_all);
    FileDialogRequest request;
    request.filters.assign(std::begin(programFileFilters), std::end(programFileFilters));
    std::unique_ptr<FileDialog> dialog = openDialogProgram(request);
    ASSERT_NE(dialog, nullptr);
    pid_t shell = 0, sleeper = 0;
    for (int i = 0; i < 500 && !sleeper; ++i) {
        std::ifstream in(pids);
        in >> shell >> sleeper;
        if (!sleeper) usleep(10000);
    }
    ASSERT_GT(sleeper, 0);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(dialog->poll());
    dialog.reset();
    // The program was reaped: its id names no process, not even a zombie.
    EXPECT_EQ(kill(shell, 0), -1);
    // What it started ends too (reaped by init, which may take a moment).
    bool sleeperGone = false;
    for (int i = 0; i < 300 && !sleeperGone; ++i) {
        // The line begins with the id, the name in brackets and a state letter. No file means the
        // process is gone; Z means it has ended and only waits to be reaped, which counts as gone
        // here.
        std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        sleeperGone = !stat || state == "Z";
        if (!sleeperGone) usleep(10000);
    }
    EXPECT_TRUE(sleeperGone);
}

}  // namespace

#endif
