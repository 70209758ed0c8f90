/*
 * Turns the argument list of vornak-jack into a CommandLineOptions record and, as a separate step,
 * a program argument into an index. The parser stores the program as plain text because looking it
 * up needs an Engine, which parsing does without. Parsing stops at the first bad argument, and
 * options keeps whatever was set before it, so it is only meaningful after a true result.
 */
#include "formats/jack/command_line.h"

#include <cctype>
#include <cstring>

#include "engine/engine.h"

namespace {

// An option that takes a value: the value is the next argument, or the text
// after '=' ("--program=12").
bool takeValue(const char* argument, const char* name, int argc, const char* const* argv,
               int& index, std::string& value, bool& missing) {
    // A false answer leaves index, value and missing untouched, so the caller can try one option
    // name after another on the same argument. True means the name matched, even when its value is
    // missing.
    const size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0) return false;
    if (argument[length] == '=') {
        value = argument + length + 1;
        missing = value.empty();
        return true;
    }
    // Text right after the name makes it another option: "--programs" starts with "--program" but
    // is refused here and ends up as unknown.
    if (argument[length] != 0) return false;
    if (index + 1 >= argc) {
        missing = true;
        return true;
    }
    // Moves the caller's loop index too, so the value isn't parsed as an option. It is taken as it
    // stands: "--state --connect" gives the path "--connect".
    value = argv[++index];
    missing = value.empty();
    return true;
}

// Equal lengths are checked first, which keeps both indexes in range. The casts matter because
// tolower is undefined for negative char values.
bool sameIgnoringCase(const std::string& a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                      std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        bool missing = false;
        std::string* target = nullptr;
        std::string value;
        if (takeValue(argument, "--program", argc, argv, i, value, missing))
            target = &options.program;
        else if (takeValue(argument, "--client-name", argc, argv, i, value, missing))
            target = &options.clientName;
        else if (takeValue(argument, "--state", argc, argv, i, value, missing))
            target = &options.statePath;
        else if (takeValue(argument, "--scale", argc, argv, i, value, missing)) {
            // Compared as text, so "1.50" is refused. A missing value is empty and fails here too,
            // which is why missing isn't checked for this option.
            if (value != "1" && value != "1.5" && value != "2") {
                error = std::string(argument) + " wants 1, 1.5 or 2";
                return false;
            }
            options.scale = value == "1.5" ? 1.5 : value == "2" ? 2.0 : 1.0;
            continue;
        }
        if (target) {
            if (missing) {
                error = std::string(argument) + " needs a value";
                return false;
            }
            *target = value;
        } else if (std::strcmp(argument, "--connect") == 0) {
            options.connect = true;
        } else if (std::strcmp(argument, "--no-gui") == 0) {
            options.gui = false;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            // Parsing goes on after this, so a wrong argument further along still makes the whole
            // call fail.
            options.help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.version = true;
        } else {
            error = "unknown argument: " + std::string(argument);
            return false;
        }
    }
    return true;
}

int findProgram(const Engine& engine, const std::string& argument) {
    if (argument.empty()) return -1;
    // For a single character, front and back are the same digit. "07" gives 7, while "100" is too
    // long and is looked up as a name.
    if (argument.size() <= 2 && std::isdigit((unsigned char)argument[0]) &&
        std::isdigit((unsigned char)argument.back()))
        return std::stoi(argument);  // 0..99: every one- or two-digit number is a program
    // The exact pass covers the whole bank before case is ignored, so names differing only in case
    // can each be reached. Among equal names the lowest index wins.
    for (int p = 0; p < kProgramCount; ++p)
        if (argument == engine.program(p).name.text().chars) return p;
    for (int p = 0; p < kProgramCount; ++p)
        if (sameIgnoringCase(argument, engine.program(p).name.text().chars)) return p;
    return -1;
}

// The values listed here repeat what parseCommandLine and findProgram accept, so a change there
// needs one here.
std::string usageText() {
    return "usage: vornak-jack [options]\n"
           "\n"
           "Vornak as a JACK client: two audio inputs, two audio outputs and a MIDI\n"
           "input, with the editor in a window of its own.\n"
           "\n"
           "  --program N|NAME    start on program N (0..99) or the program of that name\n"
           "  --connect           connect the inputs to the first physical capture ports,\n"
           "                      the outputs to the first playback ports and the MIDI\n"
           "                      input to the first MIDI source\n"
           "  --client-name NAME  the JACK client's name (default: vornak)\n"
           "  --state FILE        keep the bank and current program in FILE (default:\n"
           "                      $XDG_CONFIG_HOME/vornak/vornak-jack.state)\n"
           "  --no-gui            run without the editor's window (no display needed)\n"
           "  --scale 1|1.5|2     the editor's window at that size (default 1)\n"
           "  --help              this text\n"
           "  --version           the program's version\n"
           "\n"
           "Exit status: 0 after a clean end (window closed, SIGINT or SIGTERM),\n"
           "1 when something failed, 2 for a wrong command line, 3 when no JACK\n"
           "server runs. PipeWire: run it as `pw-jack vornak-jack` where PipeWire's\n"
           "JACK library is not the system's default.\n";
}
