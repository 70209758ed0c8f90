/*
 * Turns the argument list into one CommandLine and rejects what does not fit together.
 * parseCommandLine first walks the arguments once, checking each value on its own and storing it,
 * while file names and the --format and --bits choices wait in locals. After the loop it settles
 * the mode, which is a report, a demo, a batch or a single file, and checks the combinations that
 * mode allows. Only the single-file mode settles both container and samples of its output and asks
 * the audio backend whether it can write them. helpText builds the matching usage text.
 */
#include "apps/render/command_line.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "apps/render/audio_file.h"

namespace {

// Accepts the text only if strtod uses it up to its end, so "12" and "1e3" pass while "12 Hz"
// fails. errno is cleared first because strtod never sets it back to zero itself; 1e999 is caught
// by its range error, and isfinite turns away a typed "inf" or "nan". value may already be
// overwritten when the result is false.
bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

// Base 10 and the whole text only: "1e3" and "0x10" fail. Where long has 64 bits, a number such as
// 3000000000 parses without a range error, so the bounds are tested before the cast to int. They
// are symmetric, so -2147483648 is refused too. value is set only on success.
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

std::string lowered(std::string text) {
    // tolower is defined only for unsigned char values and EOF, so a negative char, as in a
    // non-ASCII name, has to be cast first.
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

}  // namespace

// Looks at the last dot, and only if it comes after the last separator of either kind: in
// "out.d/take" the dot is at 3 and the slash at 5, so there is no extension and the result is
// empty. Case is ignored, so "TAKE.WAV" gives Wav.
std::optional<AudioContainer> containerForFileName(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string extension = lowered(path.substr(dot));
    if (extension == ".wav" || extension == ".wave") return AudioContainer::Wav;
    if (extension == ".aif" || extension == ".aiff" || extension == ".aifc")
        return AudioContainer::Aiff;
    if (extension == ".flac") return AudioContainer::Flac;
    return std::nullopt;
}

// Returns at the first error with its message in error, and line is then only partly filled.
// Options may come in any order and mix with file names; a repeated option keeps its last value,
// apart from --set, which collects. error is not cleared on success.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine();
    std::vector<std::string> positional;
    // line.demoSeconds has a default of 5, so its value cannot show whether the option was given.
    bool demoSecondsGiven = false;
    // Kept until the loop is over, since the container may depend on OUT's name and --bits has to
    // be applied on top of the container's default, whatever order the options came in.
    std::optional<AudioContainer> format;
    std::optional<SampleFormat> bits;
    for (size_t i = 0; i < args.size(); ++i) {
        size_t optionStart = i;
        bool batchOption = false;
        std::string arg = args[i];
        if (arg == "--") {
            // Everything after -- is a file name, even if it starts with a dash; the break also
            // skips the forwarding at the end of the loop body.
            positional.insert(positional.end(), args.begin() + (std::ptrdiff_t)i + 1, args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        // --name=value is the same as --name value.
        std::optional<std::string> attached;
        // Splits at the first '=' and for long names only: --set=Reso=0.5 becomes --set with
        // Reso=0.5 attached, whereas -j=4 stays whole and ends as an unknown option.
        if (size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // Takes the attached value or else the next argument, stepping i past it so that the loop
        // does not read it as an option or file name. The next argument is taken whatever it looks
        // like: "--tail --info" makes --info the value of --tail, which then fails as a number.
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
        } else if (arg == "--version") {
            if (!flag(line.version)) return false;
        } else if (arg == kInspectionChildOption) {
            if (!flag(line.inspectionChild)) return false;
        } else if (arg == "--format") {
            if (!value(text)) return false;
            std::string name = lowered(text);
            if (name == "wav")
                format = AudioContainer::Wav;
            else if (name == "aiff" || name == "aif")
                format = AudioContainer::Aiff;
            else if (name == "flac")
                format = AudioContainer::Flac;
            else {
                error = "--format wants wav, aiff or flac, not '" + text + "'";
                return false;
            }
        } else if (arg == "--bits") {
            if (!value(text)) return false;
            if (text == "16")
                bits = SampleFormat::Pcm16;
            else if (text == "24")
                bits = SampleFormat::Pcm24;
            else if (text == "32")
                bits = SampleFormat::Pcm32;
            else if (lowered(text) == "float")
                bits = SampleFormat::Float32;
            else {
                error = "--bits wants 16, 24, 32 or float, not '" + text + "'";
                return false;
            }
        } else if (arg == "--allow-short") {
            if (!flag(line.allowShort)) return false;
        } else if (arg == "--no-clobber") {
            if (!flag(line.noClobber)) return false;
        } else if (arg == "--info") {
            if (!flag(line.info)) return false;
        } else if (arg == "--list-params") {
            if (!flag(line.listParams)) return false;
        } else if (arg == "--list-programs") {
            if (!flag(line.listPrograms)) return false;
        } else if (arg == "--plugin") {
            if (!value(line.pluginPath)) return false;
            // An empty path already means the default plug-in, so one typed by the user is refused
            // instead of quietly choosing that.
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
            // With the last '=' as the divider, "a=b=2" sets "a=b" to "2". Neither side may be
            // empty, so "=2" and "a=" are refused.
            if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
                error = "--set wants NAME=VALUE, not '" + text + "'";
                return false;
            }
            line.settings.push_back({text.substr(0, equals), text.substr(equals + 1)});
        } else if (arg == "--preset") {
            if (!value(line.presetPath)) return false;
            if (line.presetPath.empty()) {
                error = "--preset needs a file";
                return false;
            }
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
            // isDemo() tests for a non-empty folder, so an empty one would act as if --demo had
            // not been given. The same holds for --out-dir and isBatch().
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
        } else if (arg == "--out-dir") {
            if (!value(line.outDir)) return false;
            if (line.outDir.empty()) {
                error = "--out-dir needs a folder";
                return false;
            }
            batchOption = true;
        } else if (arg == "-j" || arg == "--jobs") {
            if (!value(text)) return false;
            // The lowest accepted number is 1, which leaves 0 to mean that the option was not
            // given; the checks after the loop rely on this.
            if (!parseInt(text, line.jobs) || line.jobs < 1 || line.jobs > kMaxJobs) {
                error = arg + " wants a number of files at once from 1 to " +
                        std::to_string(kMaxJobs) + ", not '" + text + "'";
                return false;
            }
            batchOption = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // A child renders one file, so --out-dir and -j are left out of what it is given. value()
        // may have moved i, so the range runs from optionStart to i: two arguments for "--block
        // 256", one for --block=256. They are copied as typed, not rebuilt from the parsed values.
        if (!batchOption)
            line.forwarded.insert(line.forwarded.end(), args.begin() + (std::ptrdiff_t)optionStart,
                                  args.begin() + (std::ptrdiff_t)i + 1);
    }
    // Comes after the loop, so an unknown option or a bad value is still an error next to --help,
    // but combinations are not checked and the mode fields may conflict.
    if (line.help || line.version) return true;

    if (line.isDemo() && line.isReport()) {
        error = "--demo cannot be combined with --info, --list-params or --list-programs";
        return false;
    }
    if (demoSecondsGiven && !line.isDemo()) {
        error = "--demo-seconds belongs to --demo";
        return false;
    }
    // Demo and reports take no file names and return within the block below; the rest goes on to a
    // batch or a single file.
    bool rendersFile = !line.isDemo() && !line.isReport();
    if (!rendersFile) {
        if (!positional.empty()) {
            error = "unexpected argument '" + positional.front() + "'" +
                    (line.isDemo() ? " (--demo renders its own signal)" : "");
            return false;
        }
        // Names the first option present that belongs to files, in this order: with both --out-dir
        // and -j the message is about --out-dir. The tests look at values, so --tail 0 passes as
        // if it were absent.
        const char* fileOnly = !line.midiPath.empty() ? "--midi"
                               : line.tailSeconds > 0 ? "--tail"
                               : format               ? "--format"
                               : bits                 ? "--bits"
                               : line.allowShort      ? "--allow-short"
                               : line.noClobber       ? "--no-clobber"
                               : line.isBatch()       ? "--out-dir"
                               : line.jobs > 0        ? "-j"
                                                      : nullptr;
        if (fileOnly) {
            error = std::string(fileOnly) + " belongs to rendering a file";
            return false;
        }
        // Reports are let through with --program and --preset, because they can describe the
        // plug-in after these have been applied.
        if (line.isDemo() && (line.program || !line.presetPath.empty())) {
            error = std::string("--demo renders every program; ") +
                    (line.program ? "--program" : "--preset") + " cannot be combined with it";
            return false;
        }
        return true;
    }
    if (line.isBatch()) {
        if (positional.empty()) {
            error = "no input given for --out-dir";
            return false;
        }
        line.inputs = positional;
        // Each file's container is settled when its name is known; --bits
        // with a container that cannot hold them fails that file alone.
        line.formatGiven = format.has_value();
        // --bits is not applied here; the children get it through forwarded. Without --format,
        // outputFormat keeps its initial value, and a false formatGiven tells that it is no choice
        // of the user's.
        if (format) line.outputFormat = defaultOutputFormat(*format);
        return true;
    }
    if (line.jobs > 0) {
        error = "-j belongs to rendering several files with --out-dir";
        return false;
    }
    if (positional.size() != 2) {
        error = positional.empty()       ? "no input and output file given"
                : positional.size() == 1 ? "no output file given"
                                         : "too many arguments (from '" + positional[2] +
                                               "' on); several inputs need --out-dir DIR";
        return false;
    }
    line.input = positional[0];
    line.output = positional[1];

    line.formatGiven = format.has_value();
    // --format wins over the extension, so "take.wav" with --format flac is written as FLAC; the
    // name is consulted only without it.
    std::optional<AudioContainer> container = format ? format : containerForFileName(line.output);
    if (!container) {
        error = "cannot tell which format to write '" + line.output +
                "' in from its name: end it in .wav, .aif, .aiff or .flac, or give --format "
                "wav|aiff|flac";
        return false;
    }
    line.outputFormat = defaultOutputFormat(*container);
    // The default has to come first, as this overrides only its sample format. A pair such as FLAC
    // with float gets this far and is left to audioBackendWrites.
    if (bits) line.outputFormat.samples = *bits;
    std::string reason;
    if (!audioBackendWrites(line.outputFormat, reason)) {
        error = "cannot write " + outputFormatName(line.outputFormat) + ": " + reason;
        return false;
    }
    return true;
}

// The limits and defaults in the text are typed by hand, so a change to kMaxBlockSize (65536),
// blockSize (512) or demoSeconds (5) has to be repeated here. The raw string ends at the first
// closing parenthesis followed by a quote mark, so the text must not hold that pair.
std::string helpText(const std::string& defaultPlugin) {
    std::string text = R"(Usage:
  vornak-render IN OUT [options]   render an audio file through a plug-in
  vornak-render IN... --out-dir DIR [options]
                                   render every IN (a folder: its audio files)
                                   into DIR, each under its own name
  vornak-render --demo DIR [options]
                                   render a built-in test signal through every
                                   program into DIR, with DIR/index.html
  vornak-render --info | --list-params | --list-programs [options]
                                   describe the plug-in

Rendering:
  IN is read in blocks and each block goes through the plug-in as a host
  plays it. A mono file feeds every plug-in input. OUT has as many channels
  as the plug-in has outputs and keeps IN's sample rate. Its name's
  extension chooses its container (.wav, .aif/.aiff or .flac), with 32-bit
  float samples (--format and --bits choose otherwise); FLAC cannot hold
  float samples, so OUT.flac is a 24-bit FLAC file unless --bits says 16.
  The plug-in may be a VST 2.4 binary (.so, .dll), a VST3 bundle (.vst3), a
  CLAP binary (.clap) or an LV2 bundle (.lv2).
  Integer files clip samples beyond full scale; the tool says how many.
  OUT is written beside its final name and takes that name only when the
  render succeeds, so a failed render leaves an existing OUT as it was.

Options:
  --plugin PATH        the plug-in: a VST 2.4 .so or .dll, a .vst3 bundle, a
                       .clap binary or an .lv2 bundle; default: the VST 2.4
                       Vornak built beside this tool
  --program N|NAME     select a program by number, or by name (exact, or else
                       ignoring case) before rendering; with --preset FILE.fxb
                       the program of that bank (default its first)
  --preset FILE        render with the program of a preset file the editor
                       saved (.fxp), or of a bank (.fxb, see --program). Its
                       values are set as parameters: as they are in a VST 2.4
                       plug-in whose ID the file names; for Vornak in every
                       format, as that format's values of the same sound
  --set NAME=VALUE     set a parameter. NAME: its number or its name (see
                       --list-params), ignoring case, blanks, '-' and '_';
                       Vornak's parameters also answer to their names in
                       the other formats ("Reso", "Resonance", "filter_type").
                       VALUE: a number, the format's own value (normally 0 to
                       1; outside is passed on with a warning); for the two
                       type lists a number is the format's own list value (VST
                       2.4, LV2: (entry + 0.5) / 100; VST3, CLAP: entry /
                       (entries - 1)), so name the type instead. For Vornak,
                       VALUE may be a text as the editor shows it: "LP Moog",
                       "1000 Hz", "2 kHz", "50 %", "on", "off", which means the
                       same sound in every format. Repeatable; applied after
                       --program and --preset, in the order given
  --block N            frames per processing block, 1 to 65536 (default 512)
  --rate HZ            the sample rate the plug-in is told (default: the
                       file's); the file's samples and rate are not changed
  --midi FILE.mid      play the controller and program-change messages of a
                       standard MIDI file (format 0 or 1, its tempo map) into
                       the plug-in at their times, with each block (when
                       they take effect is the plug-in's business)
  --tail SECONDS       render this much silence after the input (reverbs and
                       delays ring out in it)
  --format wav|aiff|flac
                       the container of OUT, whatever its name
  --bits 16|24|32|float
                       the samples of OUT (default float; FLAC: 24). FLAC
                       holds 16 or 24 bits
  --allow-short        render an IN that holds fewer frames than its header
                       says (a file cut short) as far as it goes; without it
                       such a file is an error
  --no-clobber         fail instead of replacing an existing OUT
  --out-dir DIR        several inputs: each IN goes to DIR under its own
                       name, as --format says or else as IN is (WAV for any
                       other name); a failed file leaves the rest to go on,
                       and the tool ends with the failed ones and why
  -j, --jobs N         files rendered at once with --out-dir, each in a
                       process of its own (default: one per processor)
  --demo-seconds S     length of the demo signal (default 5)
  -h, --help           this text
  --version            the tool's version

Reports:
  --info               what the plug-in reports: ID, version, category,
                       names, flags, channels, canDo answers, editor size
                       (asked only where there is a display)
  --list-params        index, name, label and current display text of every
                       parameter (after --program, --preset and --set)
  --list-programs      number and name of every program

Reports run in a child process: a plug-in that crashes while it is
inspected gives an error, not a crash of the tool.

Exit status: 0 done; 1 a file, plug-in, parameter or program named on the
command line is missing, unreadable or wrong (also an IN shorter than its
header says, an OUT that exists with --no-clobber, a plug-in that crashes,
any file of an --out-dir batch that failed);
2 the command line itself is wrong (also an OUT whose format is unknown or
cannot be written).

Audio files in this build: )";
    // The literal stops in the middle of a sentence that the backend's description completes, so
    // nothing may be added between them.
    text += audioBackendDescription();
    text += ".\nDefault plug-in: ";
    text += defaultPlugin.empty() ? std::string("(none found)") : defaultPlugin;
    text += "\n";
    return text;
}
