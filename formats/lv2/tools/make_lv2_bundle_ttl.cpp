// Writes the Turtle of the LV2 bundle at build time, from the same tables
// the code uses: the port table (formats/lv2/lv2_ports.h), the parameter
// names, the menus' type names and values, and the factory bank as 100
// presets, each naming the program it is. Nothing of it is written by hand, so it cannot drift from
// the binaries.
//
//   make_lv2_bundle_ttl <bundle folder> <DSP binary file> <UI binary file> <UI class>
//
// <UI class> is the ui: class of the editor's binary (X11UI, WindowsUI).
// Writes manifest.ttl, vornak.ttl and presets.ttl into the folder.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/factory_bank.h"
#include "engine/menu_values.h"
#include "formats/lv2/lv2_ports.h"
#include "formats/lv2/lv2_uris.h"
#include "vornak_version.h"

#ifndef VORNAK_VENDOR
// Used only when the build defines no vendor name. The VST 2.4 face carries the same fallback, so
// changing one without the other makes the two formats report different vendors.
#define VORNAK_VENDOR "Vornak Audio"
#endif
#ifndef VORNAK_WEB_PAGE
// Goes between angle brackets as an IRI without passing through quoted(), so a definition from the
// build must hold no spaces or angle brackets.
#define VORNAK_WEB_PAGE "https://vornak.example/"
#endif

namespace {

// Turtle prefixes hold only within one document, so each of the three files starts with the whole
// block, whether or not it uses every entry. A prefix used in any of them must be declared here,
// or that file no longer parses.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

constexpr const char* kGenerated =
    "# Generated at build time by make_lv2_bundle_ttl from the code's tables.\n";

// The shortest decimal that reads back as exactly this float, always with
// a decimal point (a Turtle decimal, never an integer).
std::string decimal(float value) {
    // Fixed notation is asked for because an exponent would make the number a Turtle double. 64
    // characters hold even the smallest float written out this way.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the string's end comes from result.ptr. 0.5f gives
    // "0.5" as it stands, while 1.0f gives "1" and needs the ".0" added below.
    std::string written(text, result.ptr);
    if (written.find('.') == std::string::npos) written += ".0";
    return written;
}

// Makes a Turtle string literal by putting a backslash before each quote and backslash, so a"b
// becomes "a\"b". Line breaks are not escaped and would end a single-quoted-line literal early, so
// the text must be one line, and it must not be null.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

// Program 7 becomes <...#preset-007>. The manifest and presets.ttl both name presets through this
// function; if they differed, a host would find a preset listed but no values for it.
std::string presetUri(int program) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", program);
    return std::string("<") + VORNAK_LV2_URI + "#preset-" + text + ">";
}

const std::string pluginUri = std::string("<") + VORNAK_LV2_URI + ">";
const std::string uiUri = std::string("<") + VORNAK_LV2_UI_URI + ">";

// Fills the inside of a port block whose brackets pluginTurtle writes. Parameters are the first
// ports, so the port index is the parameter index. The default is program 0's value, the same one
// its preset carries. The maximum's line stays open, so each kind below can begin its extra
// properties with " ;".
void parameterPort(std::ostream& out, int index) {
    const Lv2ParameterPort& port = lv2ParameterPorts[index];
    out << "        a lv2:InputPort, lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol \"" << port.symbol << "\" ;\n"
        << "        lv2:name " << quoted(port.name) << " ;\n"
        << "        lv2:default " << decimal(lv2PresetPortValue(0, index)) << " ;\n"
        << "        lv2:minimum 0.0 ;\n"
        << "        lv2:maximum 1.0";
    // Lists a menu's entries as label and port value, with menuValueOf giving the value for entry
    // k. A comma goes before every entry but the first. count must be at least 1, since
    // lv2:scalePoint with nothing after it is not valid Turtle.
    auto scalePoints = [&out](int count, auto nameOf) {
        out << " ;\n        lv2:portProperty lv2:enumeration ;\n        lv2:scalePoint";
        for (int k = 0; k < count; ++k)
            out << (k ? " ,\n            " : " ") << "[ rdfs:label " << quoted(nameOf(k))
                << " ; rdf:value " << decimal(menuValueOf(k)) << " ]";
    };
    switch (port.kind) {
        case Lv2ParameterKind::filterType:
            scalePoints(kFilterTypeCount, [](int k) { return filterTypeNames[k]; });
            break;
        case Lv2ParameterKind::distortionType:
            scalePoints(kDistortionTypeCount, [](int k) { return distortionTypeNames[k]; });
            break;
        case Lv2ParameterKind::toggle:
            // Named as the other faces name the two states, for hosts
            // that show a value's text.
            out << " ;\n        lv2:portProperty lv2:toggled ;\n"
                << "        lv2:scalePoint [ rdfs:label \"Off\" ; rdf:value 0.0 ] ,\n"
                << "            [ rdfs:label \"On\" ; rdf:value 1.0 ]";
            break;
        // An unused parameter still gets a port, because leaving it out would shift the index of
        // each port after it. The property asks hosts not to show it.
        case Lv2ParameterKind::unused:
            out << " ;\n        lv2:portProperty pprops:notOnGUI";
            break;
        case Lv2ParameterKind::continuous:
            break;
    }
    out << "\n";
}

// Describes a port after the parameters. index must be at least kParamCount, because the symbol
// table starts at the first port past them.
void otherPort(std::ostream& out, uint32_t index) {
    const char* symbol = lv2OtherPortSymbols[index - kParamCount];
    // Writes what these ports have in common and leaves the last line without a separator, so a
    // case can either stop there or go on with " ;".
    auto head = [&](const char* classes, const char* name) {
        out << "        a " << classes << " ;\n"
            << "        lv2:index " << index << " ;\n"
            << "        lv2:symbol \"" << symbol << "\" ;\n"
            << "        lv2:name \"" << name << "\"";
    };
    switch (index) {
        case kPortInLeft:
            head("lv2:InputPort, lv2:AudioPort", "Left in");
            break;
        case kPortInRight:
            head("lv2:InputPort, lv2:AudioPort", "Right in");
            break;
        case kPortOutLeft:
            head("lv2:OutputPort, lv2:AudioPort", "Left out");
            break;
        case kPortOutRight:
            head("lv2:OutputPort, lv2:AudioPort", "Right out");
            break;
        // Takes MIDI and the editor's messages in one event sequence. The editor can send the
        // whole engine state as a single message, so the host is asked for a buffer of at least
        // kLv2AtomBufferSize bytes.
        case kPortControl:
            head("lv2:InputPort, atom:AtomPort", "Control");
            out << " ;\n        atom:bufferType atom:Sequence ;\n"
                << "    atom:supports midi:MidiEvent, atom:Object ;\n"
                << "        lv2:designation lv2:control ;\n"
                << "    rsz:minimumSize " << kLv2AtomBufferSize;
            break;
        case kPortNotify:
            head("lv2:OutputPort, atom:AtomPort", "Notify");
            out << " ;\n        atom:bufferType atom:Sequence ;\n"
                << "    atom:supports atom:Object ;\n"
                << "        lv2:designation lv2:control ;\n"
                << "    rsz:minimumSize " << kLv2AtomBufferSize;
            break;
        case kPortSmoothedCutoff:
        case kPortSmoothedResonance:
            head("lv2:OutputPort, lv2:ControlPort",
                 index == kPortSmoothedCutoff ? "Smoothed cutoff" : "Smoothed resonance");
            out << " ;\n        lv2:minimum 0.0 ;\n        lv2:maximum 1.0";
            break;
        // The current program as a whole number counted from 0, so the maximum is one less than
        // the program count: 99 for 100 programs.
        case kPortProgram:
            head("lv2:OutputPort, lv2:ControlPort", "Program");
            out << " ;\n        lv2:portProperty lv2:integer ;\n"
                << "        lv2:minimum 0 ;\n        lv2:maximum " << kProgramCount - 1;
            break;
        // A port added to the table without a case here would get an empty description, lacking
        // even its index and symbol.
        default:
            break;
    }
    out << "\n";
}

// Builds vornak.ttl, the full description of the plug-in and its editor. uiClass must be the one
// given to manifestTurtle, as both files state the type of the same editor.
std::string pluginTurtle(const char* uiClass) {
    std::ostringstream out;
    out << kGenerated << kPrefixes;
    out << pluginUri << "\n"
        << "    a lv2:Plugin, lv2:FilterPlugin, doap:Project ;\n"
        << "    doap:name \"Vornak\" ;\n"
        << "    doap:license <https://opensource.org/licenses/MIT> ;\n"
        << "    doap:maintainer [\n"
        << "        foaf:name " << quoted(VORNAK_VENDOR) << " ;\n"
        << "        foaf:homepage <" << VORNAK_WEB_PAGE << ">\n"
        << "    ] ;\n"
        << "    lv2:minorVersion " << VORNAK_VERSION_MINOR << " ;\n"
        << "    lv2:microVersion " << VORNAK_VERSION_PATCH << " ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    ui:ui " << uiUri << " ;\n"
        << "    lv2:port";
    // Ports are written in index order as one comma-separated list: the parameters first, then the
    // audio, message and report ports.
    for (uint32_t index = 0; index < kPortCount; ++index) {
        out << (index ? " , [\n" : " [\n");
        if (index < (uint32_t)kParamCount)
            parameterPort(out, (int)index);
        else
            otherPort(out, index);
        out << "    ]";
    }
    out << " .\n\n";

    out << uiUri << "\n"
        << "    a ui:" << uiClass << " ;\n"
        << "    lv2:requiredFeature urid:map, ui:parent, ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:touch, ui:resize, opts:options ;\n"
        << "    lv2:extensionData ui:idleInterface ;\n"
        << "    ui:portNotification";
    // Output ports whose changes the editor wants to receive. The parameter ports are absent
    // because hosts report control inputs to an editor by default. The notify port carries atoms
    // and so needs the event protocol; the others carry plain floats.
    const uint32_t notified[] = {kPortNotify, kPortSmoothedCutoff, kPortSmoothedResonance,
                                 kPortProgram};
    bool first = true;
    for (uint32_t index : notified) {
        out << (first ? " [\n" : " , [\n") << "        ui:plugin " << pluginUri << " ;\n"
            << "        lv2:symbol \"" << lv2OtherPortSymbols[index - kParamCount] << "\" ;\n"
            << "        ui:protocol "
            << (index == kPortNotify ? "atom:eventTransfer" : "ui:floatProtocol") << "\n    ]";
        first = false;
    }
    out << " .\n";
    return out.str();
}

// Builds presets.ttl: first a label and comment for the program property, then each factory
// program's values.
std::string presetsTurtle() {
    std::ostringstream out;
    out << kGenerated << kPrefixes;
    out << "<" << VORNAK_LV2__program << ">\n"
        << "    a rdf:Property ;\n"
        << "    rdfs:label \"program\" ;\n"
        << "    rdfs:comment \"The factory program 0..99 a preset is: restoring the preset makes "
           "it "
           "current.\" .\n\n";
    for (int p = 0; p < kProgramCount; ++p) {
        out << presetUri(p) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << pluginUri << " ;\n"
            << "    rdfs:label " << quoted(factoryBank[p].name) << " ;\n"
            << "    lv2:port";
        // Every parameter gets a value, unused ones included, so loading a preset leaves nothing
        // over from the one before.
        for (int i = 0; i < kParamCount; ++i)
            out << (i ? " ,\n        " : " ") << "[ lv2:symbol \"" << lv2ParameterPorts[i].symbol
                << "\" ; pset:value " << decimal(lv2PresetPortValue(p, i)) << " ]";
        // Which program the preset is: the DSP makes it current
        // (Lv2Effect::restore), so the editor, the program port and a
        // saved preset file name it.
        out << " ;\n    state:state [ <" << VORNAK_LV2__program << "> " << p << " ] .\n\n";
    }
    return out.str();
}

// Builds the file a host reads first when it scans bundles. It holds only enough to find things
// and points to the other two files for the rest. The binary names are relative IRIs, resolved
// against the bundle folder, so they must need no escaping.
std::string manifestTurtle(const char* dspBinary, const char* uiBinary, const char* uiClass) {
    std::ostringstream out;
    out << kGenerated << kPrefixes;
    out << pluginUri << "\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <" << dspBinary << "> ;\n"
        << "    rdfs:seeAlso <vornak.ttl> .\n\n"
        << uiUri << "\n"
        << "    a ui:" << uiClass << " ;\n"
        << "    ui:binary <" << uiBinary << "> ;\n"
        << "    rdfs:seeAlso <vornak.ttl> .\n\n";
    // A host learns of presets from the manifest, so this loop must cover the same programs as the
    // one in presetsTurtle.
    for (int p = 0; p < kProgramCount; ++p)
        out << presetUri(p) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << pluginUri << " ;\n"
            << "    rdfs:seeAlso <presets.ttl> .\n\n";
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps "\n" as one byte on Windows too, so the text is the same on each platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing comes before the check because buffered text may reach the disk only now, and a full
    // disk would otherwise go unnoticed. A failed open also ends up in the check, as the stream
    // keeps its error state.
    file.close();
    if (!file) std::fprintf(stderr, "make_lv2_bundle_ttl: cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name plus four arguments. Wrong usage exits with 2, a failed write with 1.
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: make_lv2_bundle_ttl <bundle folder> <DSP binary> <UI binary> "
                     "<UI class>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The first failed write skips the remaining files, but those already written stay. The folder
    // must exist beforehand, as opening a file does not create it.
    const bool written =
        writeFile(folder + "/manifest.ttl", manifestTurtle(argv[2], argv[3], argv[4])) &&
        writeFile(folder + "/vornak.ttl", pluginTurtle(argv[4])) &&
        writeFile(folder + "/presets.ttl", presetsTurtle());
    return written ? 0 : 1;
}
