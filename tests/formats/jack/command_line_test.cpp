// vornak-jack's command line: every option, its forms, and the mistakes
// that must end the program before anything starts.
#include "formats/jack/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace {

// Feeds argument lists to the parser and checks the options it fills in, or the error text when it
// refuses. Parsed bundles the result, the options and the error of one call, and parse() supplies
// the program name that a real argument list begins with. The program option stays plain text at
// this stage; the last test covers findProgram, which looks that text up in an engine.
struct Parsed {
    bool ok;
    CommandLineOptions options;
    std::string error;
};

// Takes the list by value, so inserting the name leaves the caller's table as it was.
Parsed parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "vornak-jack");
    Parsed parsed;
    parsed.ok =
        parseCommandLine((int)arguments.size(), arguments.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(CommandLine, NoArgumentsKeepTheDefaults) {
    const Parsed parsed = parse({});
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.options.program.empty());
    EXPECT_FALSE(parsed.options.connect);
    EXPECT_TRUE(parsed.options.clientName.empty());
    EXPECT_TRUE(parsed.options.statePath.empty());
    // The one switch that is on by default; --no-gui turns it off.
    EXPECT_TRUE(parsed.options.gui);
    EXPECT_FALSE(parsed.options.help);
    EXPECT_FALSE(parsed.options.version);
    EXPECT_EQ(parsed.options.scale, 1.0);
}

TEST(CommandLine, EveryOptionInBothForms) {
    // --help and --version do not end the parsing: the --scale after them is still read.
    const Parsed spaced =
        parse({"--program", "LP Moog", "--connect", "--client-name", "fx", "--state",
               "/tmp/a.state", "--no-gui", "--help", "--version", "--scale", "1.5"});
    ASSERT_TRUE(spaced.ok) << spaced.error;
    EXPECT_EQ(spaced.options.program, "LP Moog");
    EXPECT_TRUE(spaced.options.connect);
    EXPECT_EQ(spaced.options.clientName, "fx");
    EXPECT_EQ(spaced.options.statePath, "/tmp/a.state");
    EXPECT_FALSE(spaced.options.gui);
    EXPECT_TRUE(spaced.options.help);
    EXPECT_TRUE(spaced.options.version);
    EXPECT_EQ(spaced.options.scale, 1.5);

    // Only options that take a value have a joined form here.
    const Parsed joined = parse({"--program=12", "--client-name=fx", "--state=s", "--scale=2"});
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_EQ(joined.options.scale, 2.0);
    EXPECT_EQ(joined.options.program, "12");
    EXPECT_EQ(joined.options.clientName, "fx");
    EXPECT_EQ(joined.options.statePath, "s");
}

TEST(CommandLine, MistakesAreRefusedWithTheArgumentNamed) {
    struct Case {
        std::vector<const char*> arguments;
        // For the spaced form this is the option without its value; for the joined form it is the
        // whole argument, as in "--scale=1.25".
        const char* named;
    };
    // Options must match in full, so "--connectx" is unknown, and an empty value counts as a
    // missing one.
    const Case cases[] = {
        {{"--programme", "3"}, "--programme"},
        {{"--program"}, "--program"},
        {{"--program="}, "--program="},
        {{"--state", ""}, "--state"},
        {{"--client-name"}, "--client-name"},
        {{"-x"}, "-x"},
        {{"--connectx"}, "--connectx"},
        {{"extra"}, "extra"},
        {{"--scale", "3"}, "--scale"},
        {{"--scale=1.25"}, "--scale=1.25"},
        {{"--scale"}, "--scale"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.ok) << c.named;
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, ProgramsByNumberOrName) {
    auto engine = std::make_unique<Engine>();
    // Renaming a program shows that names are looked up in the engine given, not in a fixed list.
    engine->program(42).name.set("My Sound");
    struct Case {
        const char* argument;
        int program;
    };
    // -1 means no such program. Numbers must be whole and within 0 to 99: "07" is 7, but "7x" and
    // "100" find nothing. Names ignore case yet must match completely, so "LP" and a trailing
    // space both fail.
    const Case cases[] = {
        {"0", 0},       {"7", 7},         {"07", 7},        {"99", 99},       {"LP Moog", 3},
        {"lp moog", 3}, {"My Sound", 42}, {"MY SOUND", 42}, {"100", -1},      {"-1", -1},
        {"7x", -1},     {"", -1},         {"LP", -1},       {"LP Moog ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findProgram(*engine, c.argument), c.program) << c.argument;
}

}  // namespace
