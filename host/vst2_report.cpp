/*
 * Turns an opened VST 2.4 plug-in into plain text, one labelled line per fact. vst2InfoReport
 * reads numbers straight from the plug-in's AEffect record and asks for the rest through
 * PluginHost, so making the report also calls into the plug-in. The helpers turn numbers, flag
 * bits and optional answers into words. Nothing is kept between calls: the lines collect in a
 * stream and are returned as one string.
 */
#include "host/vst2_report.h"

#include <cstdio>
#include <sstream>

namespace {

// The canDo texts of the VST 2.4 interface that hosts commonly ask about.
const char* const kCanDoTexts[] = {
    "sendVstEvents",
    "sendVstMidiEvent",
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "receiveVstTimeInfo",
    "offline",
    "midiProgramNames",
    "bypass",
    "plugAsChannelInsert",
    "plugAsSend",
    "mixDryWet",
    "noRealTime",
    "multipass",
    "metapass",
    "1in1out",
    "1in2out",
    "2in1out",
    "2in2out",
    "2in4out",
    "4in2out",
    "4in4out",
    "4in8out",
    "8in4out",
    "8in8out",
};

const char* categoryName(VstInt32 category) {
    switch (category) {
        case kPlugCategUnknown:
            return "unknown";
        case kPlugCategEffect:
            return "effect";
        case kPlugCategSynth:
            return "instrument";
        case kPlugCategAnalysis:
            return "analysis";
        case kPlugCategMastering:
            return "mastering";
        case kPlugCategSpacializer:
            return "spatializer";
        case kPlugCategRoomFx:
            return "room effect";
        case kPlugSurroundFx:
            return "surround effect";
        case kPlugCategRestoration:
            return "restoration";
        case kPlugCategOfflineProcess:
            return "offline process";
        case kPlugCategShell:
            return "shell";
        case kPlugCategGenerator:
            return "generator";
        default:
            return "not a known category";
    }
}

// Each known bit that is set adds its name and is cleared from rest, so whatever remains is
// printed in hex instead of being lost. The editor bit together with 0x2 gives "editor, other bits
// 0x2"; a value of 0 gives "none".
std::string flagNames(VstInt32 flags) {
    struct Flag {
        VstInt32 bit;
        const char* name;
    };
    const Flag known[] = {{effFlagsHasEditor, "editor"},
                          {effFlagsCanReplacing, "processReplacing"},
                          {effFlagsProgramChunks, "program chunks"},
                          {effFlagsIsSynth, "instrument"},
                          {effFlagsNoSoundInStop, "no sound in stop"},
                          {effFlagsCanDoubleReplacing, "processDoubleReplacing"}};
    std::string text;
    VstInt32 rest = flags;
    for (const Flag& flag : known)
        if (flags & flag.bit) {
            text += (text.empty() ? "" : ", ") + std::string(flag.name);
            rest &= ~flag.bit;
        }
    if (rest) {
        char other[32];
        std::snprintf(other, sizeof other, "0x%X", (unsigned)rest);
        text += (text.empty() ? "other bits " : ", other bits ") + std::string(other);
    }
    return text.empty() ? "none" : text;
}

// Keeps a missing answer apart from an empty one, which prints as a bare pair of quotes.
std::string orNone(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "(not given)";
}

}  // namespace

// Shifts the highest byte out first, so the result does not depend on the machine's byte order:
// 0x56524E4B gives "VRNK" and 0x41000042 gives "A..B".
std::string fourCharacters(int32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = (unsigned char)((uint32_t)id >> shift);
        text += c >= 0x20 && c < 0x7F ? (char)c : '.';
    }
    return text;
}

// The host must already hold an opened plug-in, because its effect record is dereferenced at once.
std::string vst2InfoReport(PluginHost& host, const std::string& path, bool askEditor) {
    const AEffect& effect = *host.effect();
    std::ostringstream out;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", (unsigned)effect.uniqueID);
    out << "Plug-in:         " << path << " (entry " << host.entryName() << ")\n";
    out << "Unique ID:       '" << fourCharacters(effect.uniqueID) << "' (" << hex << ")\n";
    out << "Version:         " << effect.version << "\n";
    out << "VST version:     " << host.getVstVersion() << "\n";
    VstInt32 category = host.getPlugCategory();
    // The raw number stands beside the name, so a category missing from the switch can still be
    // identified.
    out << "Category:        " << category << " (" << categoryName(category) << ")\n";
    out << "Effect name:     " << orNone(host.getEffectName()) << "\n";
    out << "Vendor:          " << orNone(host.getVendorString()) << "\n";
    out << "Product:         " << orNone(host.getProductString()) << "\n";
    out << "Vendor version:  " << host.getVendorVersion() << "\n";
    out << "Flags:           " << flagNames(effect.flags) << "\n";
    out << "Inputs:          " << effect.numInputs << "\n";
    out << "Outputs:         " << effect.numOutputs << "\n";
    out << "Parameters:      " << effect.numParams << "\n";
    out << "Programs:        " << effect.numPrograms << "\n";
    out << "Initial delay:   " << effect.initialDelay << " frames\n";
    out << "Tail size:       " << host.getTailSize() << "\n";
    // This test has to come first: the next branch calls editGetRect, which a false askEditor must
    // prevent.
    if ((effect.flags & effFlagsHasEditor) && !askEditor) {
        out << "Editor:          yes, not inspected (no display)\n";
    } else if (effect.flags & effFlagsHasEditor) {
        // The rectangle holds edges, so the size is their difference: left 10 and right 650 print
        // as 640.
        if (auto rect = host.editGetRect())
            out << "Editor:          " << (rect->right - rect->left) << " x "
                << (rect->bottom - rect->top) << " pixels\n";
        else
            out << "Editor:          (no size given)\n";
    } else {
        out << "Editor:          none\n";
    }
    out << "canDo:\n";
    for (const char* text : kCanDoTexts) {
        VstIntPtr answer = host.canDo(text);
        // Only the sign counts: 1 is a yes, -1 a no, and 0 means the plug-in gave no opinion.
        const char* meaning = answer > 0 ? "yes" : answer < 0 ? "no" : "don't know";
        char line[64];
        // The longest entry of kCanDoTexts has 19 letters, so 20 columns keep the answers aligned
        // and the line fits its 64 bytes. A longer entry needs both checked again.
        std::snprintf(line, sizeof line, "  %-20s %s\n", text, meaning);
        out << line;
    }
    return out.str();
}
