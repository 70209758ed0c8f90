/*
 * Recognises Vornak's parameters by name and gives the values a format's face expects for them.
 * parameterFaceOf comes first: it notes how the format stores type lists and matches each
 * parameter to an engine index. The face it returns is then handed to the two value functions, one
 * for engine floats and one for readings, which share entryValue for the type lists.
 */
#include "apps/render/parameter_faces.h"

#include <cctype>
#include <cmath>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "engine/menu_values.h"
#include "engine/parameter_names.h"
#include "engine/parameter_table.h"

namespace {

// 0 means that the parameter is no type list. faceValueOfReading tests for that, and entryValue
// must not be called for such an index.
int typeCount(int index) {
    return index == kParamFiltType   ? kFilterTypeCount
           : index == kParamDistType ? kDistortionTypeCount
                                     : 0;
}

bool isSwitch(int index) {
    return index == kParamDistRout || index == kParamBypass;
}

float limited(float value) {
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;  // NaN: 0
}

float entryValue(const ParameterFace& face, int index, int entry) {
    // The first entry gives 0 and the last 1: in a list of five, entry 2 would give 2 / 4 = 0.5.
    if (face.typeListsByEntry) return (float)(entry / (double)(typeCount(index) - 1));
    return menuValueOf(entry);
}

}  // namespace

std::string nameKey(const std::string& name) {
    std::string key;
    for (char c : name)
        if (!std::isspace((unsigned char)c) && c != '_' && c != '-')
            key += (char)std::tolower((unsigned char)c);
    return key;
}

bool isVornakParameterName(int index, const std::string& name) {
    if (index < 0 || index >= kParamCount) return false;
    if (name == parameterNames[index]) return true;  // the unused ones' "-" too
    const std::string key = nameKey(name);
    // A name made only of blanks, '-' and '_' has an empty key, which would equal the key of an
    // unused parameter's "-". Such a name can match only exactly, above.
    if (key.empty()) return false;
    const ParameterAliases& other = kParameterAliases[index];
    for (const char* candidate : {parameterNames[index], other.title, other.name, other.symbol})
        if (nameKey(candidate) == key) return true;
    return false;
}

int vornakParameterNamed(const std::string& name) {
    // The lowest index wins when several parameters share a name, as the unused ones do.
    for (int i = 0; i < kParamCount; ++i)
        if (isVornakParameterName(i, name)) return i;
    return -1;
}

ParameterFace parameterFaceOf(PluginSession& session) {
    ParameterFace face;
    const std::string format = session.instance().formatName();
    face.typeListsByEntry = format == "VST3" || format == "CLAP";
    std::vector<bool> taken(kParamCount, false);
    const int count = session.numParameters();
    if (count < 1 || count > kParamCount) return face;
    for (int i = 0; i < count; ++i) {
        // The VST 2.4 build names the four unused parameters "-" alike:
        // a parameter's own position comes first.
        const std::string name = session.instance().parameterName(i);
        const int index = isVornakParameterName(i, name) ? i : vornakParameterNamed(name);
        // An unknown name or a second claim on the same index ends the matching with vornak still
        // false. engineIndex may then be partly filled, so test vornak before using it.
        if (index < 0 || taken[(size_t)index]) return face;
        taken[(size_t)index] = true;
        face.engineIndex.push_back(index);
    }
    face.vornak = true;
    return face;
}

float faceValueOfEngineValue(const ParameterFace& face, int index, float value) {
    if (!face.typeListsByEntry) return value;
    // The float is turned into the entry it plays and that entry into this face's number, because
    // the two faces number the same entry differently.
    if (index == kParamFiltType) return entryValue(face, index, filterTypePlayed(value));
    if (index == kParamDistType) return entryValue(face, index, distortionTypePlayed(value));
    // On above 0.5, as the processing driver reads a switch.
    if (isSwitch(index)) return value > 0.5f ? 1.0f : 0.0f;
    return limited(value);
}

float faceValueOfReading(const ParameterFace& face, int index, double reading) {
    // For a type list the reading is an entry number; for the others it is already the value.
    if (typeCount(index) > 0) return entryValue(face, index, (int)reading);
    return (float)reading;
}
