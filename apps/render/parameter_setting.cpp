/*
 * Turns one name and text into a parameter number and the value to set. resolveSetting has
 * findParameter choose the parameter, then takes the text as a number or, for Vornak only, as a
 * reading that faceValueOfReading converts. The face must come from the same session, since its
 * engineIndex is looked up by the plug-in's own parameter numbers.
 */
#include "apps/render/parameter_setting.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/parameter_readings.h"

namespace {

// The whole text has to be a number: "0.5x" is refused because end stops at the x. errno is
// cleared first, since strtod sets it only on a range error. The FLT_MAX limit is there because
// the caller narrows the value to float.
bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value) &&
           std::fabs(value) <= FLT_MAX;
}

bool isIndex(const std::string& text) {
    // Nine digits at most, so the atoi that follows cannot overflow an int.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

bool findParameter(PluginSession& session, const ParameterFace& face, const std::string& name,
                   int& index, std::string& error) {
    const int count = session.numParameters();
    // A name of digits alone is taken as a parameter number, even if some parameter bears it as
    // its name.
    if (isIndex(name)) {
        index = std::atoi(name.c_str());
        if (index < count) return true;
        error = "the plug-in has no parameter " + name + " (its parameters are 0 to " +
                std::to_string(count - 1) + ")";
        return false;
    }
    // The name exactly, then by its key, then (Vornak) any of its names.
    std::vector<int> matches;
    // The looser pass runs only when the exact one found nothing, so an exact name wins over one
    // that differs in case or blanks. Each pass collects all its matches, so that a shared name is
    // noticed.
    for (int pass = 0; pass < 2 && matches.empty(); ++pass)
        for (int i = 0; i < count; ++i) {
            const std::string own = session.instance().parameterName(i);
            if (pass == 0 ? own == name : nameKey(own) == nameKey(name)) matches.push_back(i);
        }
    if (matches.empty() && face.vornak) {
        const int engineIndex = vornakParameterNamed(name);
        for (int i = 0; i < count; ++i)
            if (engineIndex >= 0 && face.engineIndex[(size_t)i] == engineIndex)
                matches.push_back(i);
    }
    // A name that fits several parameters is refused rather than given to the first; the error
    // lists their numbers, which can be used in place of the name.
    if (matches.size() == 1) {
        index = matches[0];
        return true;
    }
    if (matches.empty()) {
        error = "the plug-in has no parameter named " + quoted(name) + " (see --list-params)";
        return false;
    }
    error = "the plug-in has " + std::to_string(matches.size()) + " parameters named " +
            quoted(name) + " (numbers";
    for (int m : matches) error.append(" ").append(std::to_string(m));
    error += ")";
    return false;
}

}  // namespace

bool resolveSetting(PluginSession& session, const ParameterFace& face,
                    const ParameterAssignment& setting, ResolvedSetting& resolved,
                    std::string& error) {
    if (!findParameter(session, face, setting.name, resolved.index, error)) return false;
    double number;
    // Numbers are tried first, so a text that reads as one is not looked up as a reading, and it
    // skips the conversion for the face.
    if (parseNumber(setting.text, number)) {
        resolved.value = (float)number;
        resolved.number = true;
        return true;
    }
    const std::string name = session.instance().parameterName(resolved.index);
    if (!face.vornak) {
        error = "--set " + setting.name + "=" + setting.text + ": " + quoted(setting.text) +
                " is no number (a value from 0 to 1 for " + quoted(name) + ")";
        return false;
    }
    // Valid only past the vornak test above: the face then holds one engine index for each
    // parameter.
    const int engineIndex = face.engineIndex[(size_t)resolved.index];
    double reading;
    if (!readingFromText(engineIndex, setting.text.c_str(), reading)) {
        error = "--set " + setting.name + "=" + setting.text + ": " + quoted(setting.text) +
                " is no value of " + quoted(name) +
                " (a number from 0 to 1, or a text as --list-params shows it)";
        return false;
    }
    resolved.value = faceValueOfReading(face, engineIndex, reading);
    resolved.number = false;
    return true;
}
