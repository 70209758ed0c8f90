// The sound, locked: every golden case rendered through the real binary
// must give exactly the output bits recorded in the golden file. Any change
// to a kernel, the designer or the driver that moves a single bit fails
// here with the list of cases that moved.
//
//   VORNAK_GOLDEN_UPDATE=1   write the rendered checksums to the golden file
//                            instead of comparing (after a deliberate change)
//   VORNAK_GOLDEN_FILE=path  another golden file to compare with or write
//   VORNAK_PLUGIN=path       another binary to render with
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/golden/golden_cases.h"
#include "tests/golden/golden_file.h"
#include "tests/golden/golden_render.h"
#include "tests/golden/golden_signal.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string pluginUnderTest() {
    std::string chosen = environment("VORNAK_PLUGIN");
    return chosen.empty() ? VORNAK_PLUGIN_PATH : chosen;
}

// One file serves both platforms while their output bits agree (they do:
// the library functions are called in double precision and rounded). Should
// the Windows build ever differ, its own file beside the Linux one is read
// when present; an update on Windows writes that file, never the Linux one.
std::string goldenFile(bool writing) {
    std::string chosen = environment("VORNAK_GOLDEN_FILE");
    if (!chosen.empty()) return chosen;
    std::string linuxFile = VORNAK_GOLDEN_FILE_DEFAULT;
#ifdef _WIN32
    std::string windowsFile =
        linuxFile.substr(0, linuxFile.rfind("golden_linux.txt")) + "golden_windows.txt";
    if (writing || std::ifstream(windowsFile)) return windowsFile;
#else
    (void)writing;
#endif
    return linuxFile;
}

bool updating() {
    std::string value = environment("VORNAK_GOLDEN_UPDATE");
    return !value.empty() && value != "0";
}

const GoldenSignal& signal() {
    static const GoldenSignal s = makeGoldenSignal(kGoldenFrames);
    return s;
}

const char* const kHeader =
    "# Golden renders of the plug-in binary: case, FNV-1a 64 of the output bits, RMS, peak.\n"
    "# Written by vornak_golden_tests with VORNAK_GOLDEN_UPDATE=1; compared on every test run.\n";

TEST(GoldenCases, HaveUniqueNamesWithoutWhiteSpace) {
    std::set<std::string> seen;
    for (const GoldenCase& c : goldenCases()) {
        EXPECT_TRUE(seen.insert(c.name).second) << "duplicate case " << c.name;
        EXPECT_EQ(c.name.find_first_of(" \t\r\n"), std::string::npos) << c.name;
        EXPECT_GT(c.blockSize, 0) << c.name;
    }
}

// A render must start from the generator's first value: the binary is
// loaded anew for each render. If it stayed mapped (a loader that does not
// unload), the noise would run on from the previous render and every
// checksum would depend on the order of the cases.
TEST(GoldenRenders, EachRenderStartsTheNoiseAfresh) {
    const GoldenCase c = goldenCases().front();
    GoldenResult first = renderGoldenCase(pluginUnderTest(), c, signal());
    ASSERT_TRUE(first.ok) << first.error;
    GoldenResult second = renderGoldenCase(pluginUnderTest(), c, signal());
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_EQ(first.digest.checksum(), second.digest.checksum())
        << "the second render of " << c.name << " differs from the first: the binary's noise "
        << "generator was not reset by releasing and loading the binary again";
}

TEST(GoldenRenders, MatchTheGoldenFile) {
    std::vector<GoldenEntry> rendered;
    for (const GoldenCase& c : goldenCases()) {
        GoldenResult result = renderGoldenCase(pluginUnderTest(), c, signal());
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
        rendered.push_back(
            {c.name, result.digest.checksum(), result.digest.rms(), result.digest.peak()});
    }

    const std::string path = goldenFile(updating());
    if (updating()) {
        ASSERT_TRUE(writeGoldenFile(path, rendered, kHeader)) << "cannot write " << path;
        std::printf("wrote %zu golden cases to %s\n", rendered.size(), path.c_str());
        return;
    }

    std::vector<std::string> badLines;
    auto stored = readGoldenFile(path, badLines);
    ASSERT_TRUE(stored.has_value()) << "cannot read the golden file " << path
                                    << "; to create it run this program with "
                                       "VORNAK_GOLDEN_UPDATE=1";
    for (const std::string& line : badLines) ADD_FAILURE() << "malformed golden line: " << line;

    std::vector<std::string> differences = compareGolden(*stored, rendered);
    if (!differences.empty()) {
        std::string list;
        for (const std::string& line : differences) list += "  " + line + "\n";
        FAIL() << differences.size() << " of " << rendered.size() << " golden cases differ from "
               << path << ":\n"
               << list
               << "If the change of sound is intended, rewrite the file by running this program "
                  "with VORNAK_GOLDEN_UPDATE=1 (and commit it).";
    }
}

// The comparison itself: a changed checksum, a case that is new and one
// that is gone are each reported; equal lists report nothing.
TEST(GoldenFile, ComparisonReportsMovedNewAndMissingCases) {
    std::vector<GoldenEntry> stored = {{"a", 1, 0.5, 1.0}, {"b", 2, 0.5, 1.0}, {"c", 3, 0, 0}};
    std::vector<GoldenEntry> rendered = {{"a", 1, 0.5, 1.0}, {"b", 7, 0.25, 1.0}, {"d", 4, 0, 0}};
    std::vector<std::string> differences = compareGolden(stored, rendered);
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0].rfind("moved    b ", 0), 0u) << differences[0];
    EXPECT_EQ(differences[1].rfind("new      d ", 0), 0u) << differences[1];
    EXPECT_EQ(differences[2].rfind("missing  c ", 0), 0u) << differences[2];
    EXPECT_TRUE(compareGolden(stored, stored).empty());
}

// A line written is read back as the same entry; malformed lines are refused.
TEST(GoldenFile, LinesRoundTripAndMalformedLinesAreRefused) {
    GoldenEntry entry{"filter/LP_30dB/c0.3r0.2", 0x0123456789abcdefull, 0.1234567, 0.9876543};
    auto back = parseGoldenLine(formatGoldenLine(entry));
    ASSERT_TRUE(back.has_value()) << formatGoldenLine(entry);
    EXPECT_EQ(back->name, entry.name);
    EXPECT_EQ(back->checksum, entry.checksum);
    EXPECT_NEAR(back->rms, entry.rms, 1e-6);
    for (const char* bad : {"name", "name 0123 1 1", "name 0123456789abcdeg 1 1",
                            "name 0123456789abcdef 1 1 extra", "name 0123456789abcdef x 1"})
        EXPECT_FALSE(parseGoldenLine(bad).has_value()) << bad;
}

}  // namespace
