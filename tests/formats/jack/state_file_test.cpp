// vornak-jack's saved state: where it lives, that it comes back whole, and
// that a file it cannot use is set aside, never fatal, never half applied.
#include "formats/jack/state_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "engine/engine.h"
#include "engine/engine_state.h"

namespace {

// False covers every way stat can fail, an unreadable parent folder as well as an absent file.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Gives each test its own folder on disk, so no test sees files left by another.
class StateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to be a writable array, because mkdtemp puts the name it chose over the X
        // characters in place.
        char pattern[] = "/tmp/vornak-jack-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { (void)std::system(("rm -rf '" + folder + "'").c_str()); }
    // A failed ASSERT returns from this helper only. The calling test is marked failed but runs
    // on.
    void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(writeFileReplacing(path, bytes));
    }
    std::string folder;
};

TEST_F(StateFile, DefaultPathFollowsXdgConfigHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before the first setenv, which may invalidate what getenv returned.
    // From then on the two pointers serve only to tell an unset variable from an empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* path;
    };
    // A relative or empty XDG_CONFIG_HOME counts as unset and falls back to HOME. With neither
    // variable there is no default path, and the result is empty.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/vornak/vornak-jack.state"},
        {nullptr, "/home/u", "/home/u/.config/vornak/vornak-jack.state"},
        {"relative/cfg", "/home/u", "/home/u/.config/vornak/vornak-jack.state"},
        {"", "/home/u", "/home/u/.config/vornak/vornak-jack.state"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        // EXPECT rather than ASSERT, so that a mismatch still reaches the code below that restores
        // the environment, which the whole test process shares.
        EXPECT_EQ(defaultStatePath(), c.path);
    }
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(StateFile, SavedBankAndProgramComeBackInNewFolders) {
    // Neither a nor b exists yet, so the save has to create both levels.
    const std::string path = folder + "/a/b/vornak-jack.state";
    auto saved = std::make_unique<Engine>();
    saved->selectProgram(17);
    saved->setParameter(kParamCutoff, 0.25f);
    // Program 3 is not the selected one, so its name coming back shows that the whole bank is
    // stored, not just program 17.
    saved->program(3).name.set("Mine");
    std::string error;
    ASSERT_TRUE(saveStateFile(*saved, path, error)) << error;

    auto loaded = std::make_unique<Engine>();
    std::string message;
    EXPECT_EQ(loadStateFile(*loaded, path, message), StateLoad::applied);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(loaded->currentProgram(), 17);
    EXPECT_EQ(loaded->parameter(kParamCutoff), 0.25f);
    EXPECT_STREQ(loaded->program(3).name.text().chars, "Mine");
}

TEST_F(StateFile, MissingFileIsTheFirstRun) {
    auto engine = std::make_unique<Engine>();
    std::string message;
    EXPECT_EQ(loadStateFile(*engine, folder + "/none.state", message), StateLoad::missing);
    EXPECT_FALSE(exists(folder + "/none.state.damaged"));
}

TEST_F(StateFile, UnusableFilesAreSetAsideAndChangeNothing) {
    auto good = std::make_unique<Engine>();
    good->selectProgram(9);
    std::vector<uint8_t> state(kEngineStateSize);
    ASSERT_EQ(encodeEngineState(*good, state), kEngineStateSize);
    std::vector<uint8_t> flipped = state;
    // Offset 100 here and the cut at 200 below both rely on the encoded state being at least 200
    // bytes long.
    flipped[100] ^= 1;  // the checksum no longer fits
    std::vector<uint8_t> truncated(state.begin(), state.begin() + 200);
    std::vector<uint8_t> newerMajor = state;
    // The checksum is left as it was, yet the expected reason is the newer version and not damage.
    // The loader must therefore report the version even when the rest would not verify.
    newerMajor[4] = 2;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The last entry is 1048577 bytes, one more than 1 MiB. Its expected reason is the size, not
    // the content.
    const Case cases[] = {
        {"empty", {}, "damaged"},
        {"flipped bit", flipped, "damaged"},
        {"truncated", truncated, "damaged"},
        {"not ours", std::vector<uint8_t>(kEngineStateSize, 'x'), "not a Vornak state"},
        {"newer major version", newerMajor, "newer Vornak"},
        {"far too large", std::vector<uint8_t>((1 << 20) + 1, 0), "too large"},
    };
    // Every case uses the same path, so from the second on a .damaged file already exists. The
    // byte comparison below holds only if the newer file replaces it.
    for (const Case& c : cases) {
        const std::string path = folder + "/vornak-jack.state";
        write(path, c.bytes);
        auto engine = std::make_unique<Engine>();
        // The encoded state selects program 9. Starting from 4 makes a partly applied load visible
        // in the last check.
        engine->selectProgram(4);
        std::string message;
        EXPECT_EQ(loadStateFile(*engine, path, message), StateLoad::setAside) << c.what;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(path + ".damaged"), std::string::npos) << message;
        EXPECT_FALSE(exists(path)) << c.what;
        std::vector<uint8_t> aside;
        // The limit of 2097152 bytes leaves room to read back the oversized case.
        EXPECT_TRUE(readWholeFile(path + ".damaged", 2 << 20, aside)) << c.what;
        EXPECT_EQ(aside, c.bytes) << c.what;
        EXPECT_EQ(engine->currentProgram(), 4) << c.what;
    }
}

TEST_F(StateFile, SaveThatCannotWriteSaysWhy) {
    auto engine = std::make_unique<Engine>();
    // A regular file stands where a folder is needed, so creating the path fails whatever
    // permissions the test runs with.
    write(folder + "/file", {1});
    std::string error;
    EXPECT_FALSE(saveStateFile(*engine, folder + "/file/below/vornak-jack.state", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
