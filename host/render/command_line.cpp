/*
 * Turns the argument list into a CommandLine and builds the help text. parseCommandLine goes over
 * the arguments once, checking and storing each option as it meets it and collecting the bare
 * words. Only then does it check which options go together, since that depends on whether a demo,
 * a report or a file rendering was asked for. The first problem ends the parse with false and a
 * message in error; line may be partly filled by then and should not be used.
 */
#include "host/render/command_line.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "host/render/audio_file.h"

namespace {

// Accepts text only if strtod consumes it to the end: "0.5" passes, "5s" stops at the s and fails.
// ERANGE catches overflow such as "1e999", and isfinite refuses "inf" and "nan", which strtod
// itself accepts. value may be overwritten even when the answer is false.
bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

// Base 10 and whole numbers only; "12.5" fails at the point. The explicit range check is needed
// where long is wider than int, as on 64-bit Linux, so that the cast cannot change the number.
// value is written only on success.
bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || parsed < -2147483647L ||
        parsed > 2147483647L)
        return false;
    value = (int)parsed;
    return true;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine();
    std::vector<std::string> positional;
    // demoSeconds starts at 5, so its value cannot tell "--demo-seconds 5" from no option at all;
    // the check after the loop needs to know.
    bool demoSecondsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Everything after "--" is positional, which allows file names that begin with a dash.
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + (std::ptrdiff_t)i + 1, args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        // --name=value is the same as --name value.
        std::optional<std::string> attached;
        // Splits at the first '=' and only for names starting with "--". "--set=Gain=0.5" becomes
        // "--set" with "Gain=0.5" attached, which the --set branch splits again; "-h=1" stays
        // whole and ends as an unknown option.
        if (size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // An attached value counts as given even when empty ("--plugin="), which is why the path
        // and name options test for empty text themselves. Otherwise the next argument is taken
        // whatever it looks like, so "--tail -1" reaches the range check. Advancing i keeps the
        // loop from reading the value as an argument of its own.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto flag = [&](bool& out) {
            if (attached) {
                error = arg + " takes no value";
                return false;
            }
            out = true;
            return true;
        };
        std::string text;
        if (arg == "-h" || arg == "--help") {
            if (!flag(line.help)) return false;
        } else if (arg == "--info") {
            if (!flag(line.info)) return false;
        } else if (arg == "--list-params") {
            if (!flag(line.listParams)) return false;
        } else if (arg == "--list-programs") {
            if (!flag(line.listPrograms)) return false;
        } else if (arg == "--plugin") {
            if (!value(line.pluginPath)) return false;
            if (line.pluginPath.empty()) {
                error = "--plugin needs a path";
                return false;
            }
        } else if (arg == "--program") {
            if (!value(text)) return false;
            if (text.empty()) {
                error = "--program needs a number or a name";
                return false;
            }
            line.program = text;
        } else if (arg == "--set") {
            if (!value(text)) return false;
            // The value follows the last '=', so that a name may hold one.
            size_t equals = text.rfind('=');
            double number;
            // The order of the tests matters: number is set only by parseDouble, so fabs must come
            // after it. equals == 0 would mean an empty name. The FLT_MAX test guards the cast to
            // float below: "1e39" is a finite double but too large for a float. Values outside 0
            // to 1 pass here.
            if (equals == std::string::npos || equals == 0 ||
                !parseDouble(text.substr(equals + 1), number) || std::fabs(number) > FLT_MAX) {
                error = "--set wants NAME=VALUE with a number for VALUE, not '" + text + "'";
                return false;
            }
            line.settings.push_back({text.substr(0, equals), (float)number});
        } else if (arg == "--block") {
            if (!value(text)) return false;
            if (!parseInt(text, line.blockSize) || line.blockSize < 1 ||
                line.blockSize > kMaxBlockSize) {
                error = "--block wants a whole number of frames from 1 to " +
                        std::to_string(kMaxBlockSize) + ", not '" + text + "'";
                return false;
            }
        } else if (arg == "--rate") {
            if (!value(text)) return false;
            double rate;
            // Parsed into a local, so that line.sampleRate stays empty unless a valid rate was
            // given; an empty one means "use the default".
            if (!parseDouble(text, rate) || rate < 1000 || rate > 1536000) {
                error = "--rate wants a sample rate in Hz from 1000 to 1536000, not '" + text + "'";
                return false;
            }
            line.sampleRate = rate;
        } else if (arg == "--midi") {
            if (!value(line.midiPath)) return false;
            if (line.midiPath.empty()) {
                error = "--midi needs a file";
                return false;
            }
        } else if (arg == "--tail") {
            if (!value(text)) return false;
            if (!parseDouble(text, line.tailSeconds) || line.tailSeconds < 0 ||
                line.tailSeconds > 3600) {
                error = "--tail wants seconds from 0 to 3600, not '" + text + "'";
                return false;
            }
        } else if (arg == "--demo") {
            if (!value(line.demoDir)) return false;
            if (line.demoDir.empty()) {
                error = "--demo needs a folder";
                return false;
            }
        } else if (arg == "--demo-seconds") {
            if (!value(text)) return false;
            if (!parseDouble(text, line.demoSeconds) || line.demoSeconds < 0.05 ||
                line.demoSeconds > 60) {
                error = "--demo-seconds wants seconds from 0.05 to 60, not '" + text + "'";
                return false;
            }
            demoSecondsGiven = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Help skips the checks on combinations and files below, but not the errors found in the loop:
    // "--help" with an unknown option still fails.
    if (line.help) return true;

    if (line.isDemo() && line.isReport()) {
        error = "--demo cannot be combined with --info, --list-params or --list-programs";
        return false;
    }
    if (demoSecondsGiven && !line.isDemo()) {
        error = "--demo-seconds belongs to --demo";
        return false;
    }
    // With neither a demo nor a report asked for, the command is a rendering and needs exactly two
    // paths; the other modes take none.
    bool rendersFile = !line.isDemo() && !line.isReport();
    if (!rendersFile) {
        if (!positional.empty()) {
            error = "unexpected argument '" + positional.front() + "'" +
                    (line.isDemo() ? " (--demo renders its own signal)" : "");
            return false;
        }
        // Names the first offender only, --midi before --tail. "--tail 0" equals the default and
        // passes unnoticed.
        const char* fileOnly = !line.midiPath.empty() ? "--midi"
                               : line.tailSeconds > 0 ? "--tail"
                                                      : nullptr;
        if (fileOnly) {
            error = std::string(fileOnly) + " belongs to rendering a file";
            return false;
        }
        if (line.isDemo() && line.program) {
            error = "--demo renders every program; --program cannot be combined with it";
            return false;
        }
        return true;
    }
    if (positional.size() != 2) {
        // positional[2] is read only in the last branch, where there are at least three entries.
        error = positional.empty()       ? "no input and output file given"
                : positional.size() == 1 ? "no output file given"
                                         : "too many arguments (from '" + positional[2] + "' on)";
        return false;
    }
    line.input = positional[0];
    line.output = positional[1];
    return true;
}

// The raw string is printed as it stands, line breaks and columns included. It repeats limits and
// defaults kept elsewhere, such as 65536 (kMaxBlockSize), 512 and 5 (CommandLine); they have to be
// changed together.
std::string helpText(const std::string& defaultPlugin) {
    std::string text = R"(Usage:
  vornak-render IN OUT [options]   render an audio file through a VST 2.4 plug-in
  vornak-render --demo DIR [options]
                                   render a built-in test signal through every
                                   program into DIR, with DIR/index.html
  vornak-render --info | --list-params | --list-programs [options]
                                   describe the plug-in

Rendering:
  IN is read in blocks and each block goes through the plug-in as a host
  plays it. A mono file feeds every plug-in input. OUT has as many channels
  as the plug-in has outputs and the container of IN (WAV, AIFF or FLAC),
  with 32-bit float samples; FLAC cannot hold float samples, so a FLAC IN
  gives a 24-bit FLAC OUT (samples beyond full scale are clipped there).
  OUT keeps IN's sample rate.

Options:
  --plugin PATH        the plug-in binary (a VST 2.4 .so or .dll); default:
                       the one built beside this tool
  --program N|NAME     select a program by number, or by name (exact, or else
                       ignoring case) before rendering
  --set NAME=VALUE     set a parameter, by the name the plug-in gives it (see
                       --list-params), to VALUE (normally 0 to 1; values
                       outside are passed on with a warning). Repeatable;
                       applied after --program, in the order given
  --block N            frames per processing block, 1 to 65536 (default 512)
  --rate HZ            the sample rate the plug-in is told (default: the
                       file's); the file's samples and rate are not changed
  --midi FILE.mid      play the controller and program-change messages of a
                       standard MIDI file (format 0 or 1, its tempo map) into
                       the plug-in at their times, with each block
  --tail SECONDS       render this much silence after the input
  --demo-seconds S     length of the demo signal (default 5)
  -h, --help           this text

Reports:
  --info               what the plug-in reports: ID, version, category,
                       names, flags, channels, canDo answers, editor size
  --list-params        index, name, label and current display text of every
                       parameter (after --program and --set)
  --list-programs      number and name of every program

Exit status: 0 done; 1 a file, plug-in, parameter or program named on the
command line is missing, unreadable or wrong; 2 the command line itself is
wrong.

Audio files in this build: )";
    text += audioBackendDescription();
    text += ".\nDefault plug-in: ";
    text += defaultPlugin.empty() ? std::string("(none found)") : defaultPlugin;
    text += "\n";
    return text;
}
