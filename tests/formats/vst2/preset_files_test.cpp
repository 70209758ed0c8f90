// The four preset-file commands with a scripted chooser: what they write,
// what they load, and that a cancel or a failure changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include "common/whole_file.h"
#include "editor/preset_file_check.h"
#include "editor/preset_file_commands.h"
#include "engine/factory_bank.h"
#include "engine/preset_codec.h"
#include "fake_host.h"
#include "tests/support/scripted_file_chooser.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Saves and loads programs and banks through the preset commands in a temporary folder, and
// compares the files byte for byte with what the codec encodes. A test queues the chooser's answer
// before the command that asks for it, then checks the result code and the state of the effect or
// folder. Encoded images serve as expected files and, cut or altered, as bad input for the loads
// and for checkPresetFile. Loading into a second effect shows that the file alone carries the
// state.
Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// Encodes the effect as it stands at the call, so edits made afterwards are not in the image. The
// buffer gets its full size before it is handed over to be filled.
Bytes programImage(MxAudio& fx) {
    Bytes image(kProgramFileSize);
    encodeProgram(fx.engine(), image);
    return image;
}

Bytes bankImage(MxAudio& fx) {
    Bytes image(kBankFileSize);
    encodeBank(fx.engine(), image);
    return image;
}

// Gives each test a folder of its own, a fresh effect and a chooser that answers from a script,
// one queued answer for each dialog.
class PresetFiles : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vornak-presets-" + std::to_string((unsigned long)(uintptr_t)this) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fx = makeEffect();
    }
    // A test may leave a read-only file behind, so owner access is added back before removal.
    // Errors from the permission and remove calls go into ignored, so they do not fail the test.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    std::string at(const std::string& name) const { return (folder / name).string(); }
    // Lists the folder itself, not its subfolders, in no fixed order; the tests compare it with an
    // empty list or a single name, where order cannot matter. A leftover temporary file would show
    // up here.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    std::unique_ptr<MxAudio> fx;
    ScriptedFileChooser chooser;
};

TEST_F(PresetFiles, DialogsGetTheirKindAndFilterLists) {
    chooser.willCancel();
    chooser.willCancel();
    chooser.willCancel();
    chooser.willCancel();
    EXPECT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::cancelled);
    EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::cancelled);
    EXPECT_EQ(saveBankFile(fx->engine(), chooser), PresetFileResult::cancelled);
    EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::cancelled);
    ASSERT_EQ(chooser.asked.size(), 4u);
    // The commands ran in the order save program, load program, save bank, load bank, so the kinds
    // alternate, and the first two rows of texts are for programs, the last two for banks.
    const FileDialogKind kinds[] = {FileDialogKind::save, FileDialogKind::open,
                                    FileDialogKind::save, FileDialogKind::open};
    const char* texts[4][4] = {
        {"Vornak single preset (*.fxp)", "*.fxp", "All files(*.*)", "*.*"},
        {"Vornak single preset (*.fxp)", "*.fxp", "All files(*.*)", "*.*"},
        {"Vornak preset bank (*.fxb)", "*.fxb", "All files(*.*)", "*.*"},
        {"Vornak preset bank (*.fxb)", "*.fxb", "All files(*.*)", "*.*"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ScriptedFileChooser::Request& asked = chooser.asked[(size_t)i];
        EXPECT_EQ(asked.kind, kinds[i]);
        ASSERT_EQ(asked.filters.size(), 2u);
        EXPECT_STREQ(asked.filters[0].description, texts[i][0]);
        EXPECT_STREQ(asked.filters[0].pattern, texts[i][1]);
        EXPECT_STREQ(asked.filters[1].description, texts[i][2]);
        EXPECT_STREQ(asked.filters[1].pattern, texts[i][3]);
    }
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(PresetFiles, ProgramSavedAndLoadedBack) {
    fx->setProgram(12);
    fx->setParameter(kParamCutoff, 0.123f);
    char name[] = "Saved one";
    fx->setProgramName(name);
    chooser.willChoose(at("one.fxp"));
    ASSERT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(readBytes(at("one.fxp")), programImage(*fx));

    auto other = makeEffect();
    // The file was saved from program 12, but a load goes into whichever program is current, so it
    // must land in 30 and leave the selection there.
    other->setProgram(30);
    chooser.willChoose(at("one.fxp"));
    ASSERT_EQ(loadProgramFile(other->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(other->getProgram(), 30);
    EXPECT_STREQ(other->program(30).name.text().chars, "Saved one");
    EXPECT_EQ(other->getParameter(kParamCutoff), 0.123f);
    // The command tells no host: the face's editor glue does.
    EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 0);
}

TEST_F(PresetFiles, BankSavedAndLoadedBack) {
    // A different value in each program, such as 0.15 for program 30, exposes one that is stored
    // or loaded in the wrong place.
    for (int p = 0; p < kProgramCount; ++p) fx->program(p).setValue(kParamReso, (float)p / 200);
    chooser.willChoose(at("all.fxb"));
    ASSERT_EQ(saveBankFile(fx->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(readBytes(at("all.fxb")), bankImage(*fx));

    auto other = makeEffect();
    // Starting at 8 gives the check below its meaning: loading a bank selects program 0.
    other->setProgram(8);
    chooser.willChoose(at("all.fxb"));
    ASSERT_EQ(loadBankFile(other->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(other->getProgram(), 0);
    for (int p = 0; p < kProgramCount; ++p)
        EXPECT_EQ(other->program(p).value(kParamReso), (float)p / 200) << p;
}

TEST_F(PresetFiles, SavingReplacesAnOlderLongerFileWhole) {
    // The old file is longer than a program image, so writing over its start without cutting it
    // would leave 0x55 bytes at the end and fail the comparison.
    writeBytes(at("old.fxp"), Bytes(5000, 0x55));
    chooser.willChoose(at("old.fxp"));
    ASSERT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(readBytes(at("old.fxp")), programImage(*fx));
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"old.fxp"});
}

TEST_F(PresetFiles, CancelledLoadsChangeNothing) {
    writeBytes(at("p.fxp"), programImage(*fx));
    fx->setParameter(kParamMix, 0.3f);
    chooser.willCancel();
    EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::cancelled);
    chooser.willCancel();
    EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::cancelled);
    EXPECT_EQ(fx->getParameter(kParamMix), 0.3f);
}

TEST_F(PresetFiles, NoDialogIsAFailure) {
    chooser.willBeUnavailable();
    EXPECT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::failed);
    chooser.willBeUnavailable();
    EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::failed);
    EXPECT_TRUE(filesInFolder().empty());
}

TEST(PresetExtension, AddedWhenTheFileNameHasNoDot) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"D:\\presets\\mine", "D:\\presets\\mine.fxp"},
        {"D:\\my.presets\\mine", "D:\\my.presets\\mine.fxp"},
        {"/home/me/my.presets/mine", "/home/me/my.presets/mine.fxp"},
        {"C:/mixed.dir\\mine", "C:/mixed.dir\\mine.fxp"},
        {"mine", "mine.fxp"},
        {"", ".fxp"},
        {"D:\\presets\\mine.fxp", "D:\\presets\\mine.fxp"},
        {"D:\\presets\\mine.bak", "D:\\presets\\mine.bak"},
        {"/tmp/x.y/mine.", "/tmp/x.y/mine."},
        {"/tmp/.hidden", "/tmp/.hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withPresetExtension(c.chosen, ".fxp"), c.written) << c.chosen;
    EXPECT_EQ(withPresetExtension("D:\\banks\\all", ".fxb"), "D:\\banks\\all.fxb");
}

TEST_F(PresetFiles, SavesAddTheirExtensionInsideADottedFolder) {
    fs::create_directories(folder / "my.presets");
    chooser.willChoose(at("my.presets/mine"));
    ASSERT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::done);
    chooser.willChoose(at("my.presets/all"));
    ASSERT_EQ(saveBankFile(fx->engine(), chooser), PresetFileResult::done);
    EXPECT_EQ(readBytes(folder / "my.presets" / "mine.fxp").size(), kProgramFileSize);
    EXPECT_EQ(readBytes(folder / "my.presets" / "all.fxb").size(), kBankFileSize);
    EXPECT_FALSE(fs::exists(folder / "my.presets" / "mine"));
}

TEST_F(PresetFiles, AReadOnlyTargetIsAFailureAndKeepsItsContents) {
    const Bytes old(104, 0x11);
    writeBytes(at("locked.fxp"), old);
    // On POSIX a rename over a file needs write access to the folder, not to the file, so a save
    // that swaps in a new file has to look at the target's own permission to fail here.
    fs::permissions(at("locked.fxp"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    chooser.willChoose(at("locked.fxp"));
    EXPECT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::failed);
    EXPECT_EQ(readBytes(at("locked.fxp")), old);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"locked.fxp"});
}

TEST_F(PresetFiles, SavingIntoAMissingFolderFails) {
    chooser.willChoose(at("no/such/folder/x.fxp"));
    EXPECT_EQ(saveProgramFile(fx->engine(), chooser), PresetFileResult::failed);
    chooser.willChoose(at("no/such/folder/x.fxb"));
    EXPECT_EQ(saveBankFile(fx->engine(), chooser), PresetFileResult::failed);
}

#ifndef _WIN32
// A write that fails half-way (here the process's file-size limit stops it
// after 50 bytes) leaves the previous file as it was and no temporary file.
TEST_F(PresetFiles, AFailedWriteLeavesTheOldFileIntact) {
    const Bytes old(104, 0x22);
    writeBytes(at("keep.fxp"), old);

    struct sigaction ignore = {}, previousAction;
    ignore.sa_handler = SIG_IGN;
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the command can report.
    sigaction(SIGXFSZ, &ignore, &previousAction);
    struct rlimit previousLimit, small;
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    small = previousLimit;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 50;
    setrlimit(RLIMIT_FSIZE, &small);

    chooser.willChoose(at("keep.fxp"));
    PresetFileResult program = saveProgramFile(fx->engine(), chooser);
    chooser.willChoose(at("keep.fxp"));
    PresetFileResult bank = saveBankFile(fx->engine(), chooser);

    // The results wait in variables until the limit and the signal action are restored, since a
    // check that fails may make the test framework write a report of more than 50 bytes.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_EQ(program, PresetFileResult::failed);
    EXPECT_EQ(bank, PresetFileResult::failed);
    EXPECT_EQ(readBytes(at("keep.fxp")), old);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"keep.fxp"});
}
#endif

TEST_F(PresetFiles, UnreadableFilesAreFailuresAndChangeNothing) {
    // A whole bank padded with zeros to one byte over the limit. Its size makes both loads answer
    // failed, where unsuitable content would give rejected.
    writeBytes(at("big.fxb"), [&] {
        Bytes big = bankImage(*fx);
        big.resize(kMaxPresetFileSize + 1, 0);
        return big;
    }());
    fs::create_directories(folder / "folder.fxp");
    fx->setProgram(3);
    fx->setParameter(kParamDrive, 0.77f);
    const char* paths[] = {"missing.fxp", "big.fxb", "folder.fxp"};
    for (const char* name : paths) {
        SCOPED_TRACE(name);
        FakeHost::calls.clear();
        chooser.willChoose(at(name));
        EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::failed);
        chooser.willChoose(at(name));
        EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::failed);
        EXPECT_EQ(fx->getProgram(), 3);
        EXPECT_EQ(fx->getParameter(kParamDrive), 0.77f);
        EXPECT_TRUE(FakeHost::calls.empty());
    }
}

// The limit is inclusive: one byte less than the refused bank above, and the load goes through,
// with the zeros after the program's own data ignored.
TEST_F(PresetFiles, AFileOfExactlyTheLimitIsRead) {
    Bytes image = programImage(*fx);
    image.resize(kMaxPresetFileSize, 0);
    writeBytes(at("padded.fxp"), image);
    chooser.willChoose(at("padded.fxp"));
    EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::done);
}

TEST_F(PresetFiles, ForeignFilesAreRejectedAndChangeNothing) {
    Bytes image = programImage(*fx);
    // One wrong byte in the opening word is enough. The file can be read, so the answer is
    // rejected and not failed; the same goes for the empty file.
    image[3] = 'X';
    writeBytes(at("foreign.fxp"), image);
    writeBytes(at("empty.fxp"), {});
    fx->setParameter(kParamDrive, 0.66f);
    for (const char* name : {"foreign.fxp", "empty.fxp"}) {
        chooser.willChoose(at(name));
        EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::rejected) << name;
        chooser.willChoose(at(name));
        EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::rejected) << name;
    }
    EXPECT_EQ(fx->getParameter(kParamDrive), 0.66f);
}

}  // namespace

// A load applies a whole file of the kind asked for or nothing: a bank
// where a program was asked (and the reverse), and files shorter than their
// header or counts claim, are refused before anything is applied.
TEST(PresetFileCheck, WholeFilesOfTheKindAskedForOnly) {
    auto fx = makeEffect();
    const Bytes program = programImage(*fx), bank = bankImage(*fx);
    // The image is taken by value, so the original stays whole for the next case. A length above
    // the image's size adds zeros: cut(program, 200) is a program with padding.
    auto cut = [](Bytes image, size_t length) {
        image.resize(length);
        return image;
    };
    // Writes the value high byte first: 13 at offset 24 becomes the bytes 0, 0, 0, 13.
    auto withWord = [](Bytes image, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) image[at + (size_t)i] = (uint8_t)(value >> (24 - 8 * i));
        return image;
    };
    struct Case {
        const char* what;
        Bytes image;
        bool bank;
        PresetFileProblem problem;
    };
    // The size needed follows from the count at offset 24. A full program has 104 bytes: 56 before
    // the values, then 12 values of 4 bytes. So 8 values need 56 + 32 = 88 bytes, and 13 would
    // need 108, more than there are. In a bank the word at 24 counts programs, and the last
    // program chunk, at 10452, has its own count 24 bytes in. A count of 2^32 - 1 would wrap in
    // 32-bit arithmetic and must not pass as a small size.
    const Case cases[] = {
        {"a program", program, false, PresetFileProblem::none},
        {"a bank", bank, true, PresetFileProblem::none},
        {"a longer program", cut(program, 200), false, PresetFileProblem::none},
        {"a program of 8 values", cut(withWord(program, 24, 8), 88), false,
         PresetFileProblem::none},
        {"a bank as a program", bank, false, PresetFileProblem::bankNotProgram},
        {"a program as a bank", program, true, PresetFileProblem::programNotBank},
        {"a program one byte short", cut(program, 103), false, PresetFileProblem::truncated},
        {"a program claiming 13 values", withWord(program, 24, 13), false,
         PresetFileProblem::truncated},
        {"a bank one byte short", cut(bank, kBankFileSize - 1), true, PresetFileProblem::truncated},
        {"a bank claiming 101 programs", withWord(bank, 24, 101), true,
         PresetFileProblem::truncated},
        {"a bank claiming 2^32 - 1 programs", withWord(bank, 24, 0xFFFFFFFFu), true,
         PresetFileProblem::truncated},
        {"a bank whose last chunk claims more values", withWord(bank, 10452 + 24, 40), true,
         PresetFileProblem::truncated},
        {"a header only", cut(program, 20), false, PresetFileProblem::truncated},
        {"another plug-in's program", withWord(program, 16, 0x41424344), false,
         PresetFileProblem::notPreset},
        {"nothing", {}, true, PresetFileProblem::notPreset},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPresetFile(c.image.data(), c.image.size(), c.bank), c.problem) << c.what;
}

TEST_F(PresetFiles, RefusedFilesChangeNothing) {
    Bytes shortBank = bankImage(*fx);
    // Cut to 5000 bytes the file still has its bank header, so it is the missing programs that get
    // it refused.
    shortBank.resize(5000);
    writeBytes(at("short.fxb"), shortBank);
    writeBytes(at("bank.fxb"), bankImage(*fx));
    fx->setProgram(3);
    fx->setProgramName(const_cast<char*>("Kept"));
    fx->setParameter(kParamDrive, 0.66f);
    chooser.willChoose(at("bank.fxb"));
    EXPECT_EQ(loadProgramFile(fx->engine(), chooser), PresetFileResult::rejected);
    chooser.willChoose(at("short.fxb"));
    EXPECT_EQ(loadBankFile(fx->engine(), chooser), PresetFileResult::rejected);
    EXPECT_EQ(fx->getProgram(), 3);
    EXPECT_EQ(fx->getParameter(kParamDrive), 0.66f);
    char name[32] = {};
    fx->getProgramName(name);
    EXPECT_STREQ(name, "Kept");
}
