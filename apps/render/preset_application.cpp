/*
 * Reads a preset file, picks one program from it and sets its values on the plug-in one parameter
 * at a time. For Vornak the values are in the engine's order and scale and go through the face;
 * for another VST 2.4 plug-in they are set as they stand. The ID and the number of values are
 * checked before the first setParameter, so a refused file leaves the plug-in's parameters as they
 * were.
 */
#include "apps/render/preset_application.h"

#include "apps/render/preset_file.h"
#include "engine/parameter_table.h"
#include "engine/preset_codec.h"

namespace {

bool isNumber(const std::string& text) {
    // At most nine digits, so std::stoul cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool pickProgram(const PresetFile& file, const std::string& path,
                 const std::optional<std::string>& wanted, size_t& picked, std::string& error) {
    // Number 0 exists in a file that was read: parsePresetFile refuses a bank without programs,
    // which also keeps count - 1 below from wrapping.
    picked = 0;
    if (!wanted) return true;
    if (!file.bank) {
        error = "--program picks a program of a bank (.fxb); '" + path + "' holds a single program";
        return false;
    }
    const size_t count = file.programs.size();
    if (isNumber(*wanted)) {
        picked = (size_t)std::stoul(*wanted);
        if (picked < count) return true;
        error = "the bank '" + path + "' has no program " + *wanted + " (its programs are 0 to " +
                std::to_string(count - 1) + ")";
        return false;
    }
    // An exact match wins over one ignoring case: with "Lead" and "LEAD" in the bank, "LEAD" picks
    // the second and "lead" is refused as naming two.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<size_t> matches;
        for (size_t i = 0; i < count; ++i)
            if (pass == 0 ? file.programs[i].name == *wanted
                          : sameNameIgnoringCase(file.programs[i].name, *wanted))
                matches.push_back(i);
        if (matches.size() == 1) {
            picked = matches[0];
            return true;
        }
        if (matches.size() > 1) {
            error = "the bank '" + path + "' has " + std::to_string(matches.size()) +
                    " programs named '" + *wanted + "'; pick one by number";
            return false;
        }
    }
    error = "the bank '" + path + "' has no program named '" + *wanted + "'";
    return false;
}

}  // namespace

bool applyPresetFile(PluginSession& session, const ParameterFace& face, const std::string& path,
                     const std::optional<std::string>& program, std::string& error) {
    PresetFile file;
    if (!readPresetFile(path, file, error)) return false;
    size_t picked;
    if (!pickProgram(file, path, program, picked, error)) return false;
    const std::vector<float>& values = file.programs[picked].values;
    PluginInstance& plugin = session.instance();
    const std::string what = file.bank ? "the bank '" + path + "'" : "the preset '" + path + "'";

    if (face.vornak) {
        // Checked against the engine's constants rather than the instance, because the file holds
        // the engine's parameters whatever the format.
        if (file.pluginId != (uint32_t)kVornakUniqueId) {
            error = what + " belongs to the plug-in with ID '" + pluginIdText(file.pluginId) +
                    "', not to Vornak ('VRNK')";
            return false;
        }
        if (values.size() != (size_t)kParamCount) {
            error = what + " holds " + std::to_string(values.size()) + " values; Vornak has " +
                    std::to_string(kParamCount);
            return false;
        }
        // The loop runs over this format's parameters, and engineIndex names the file value for
        // each. The size check above covers the access as long as engineIndex holds numbers from 0
        // to kParamCount - 1.
        for (int i = 0; i < session.numParameters(); ++i) {
            const int index = face.engineIndex[(size_t)i];
            plugin.setParameter(i, faceValueOfEngineValue(face, index, values[(size_t)index]));
        }
        return true;
    }
    if (plugin.formatName() != "VST 2.4") {
        error = "preset files are read for VST 2.4 plug-ins and for Vornak in every format; '" +
                session.path() + "' is another " + plugin.formatName() + " plug-in";
        return false;
    }
    if (pluginIdText(file.pluginId) != plugin.pluginId()) {
        error = what + " belongs to the plug-in with ID '" + pluginIdText(file.pluginId) +
                "', not to this one ('" + plugin.pluginId() + "')";
        return false;
    }
    if (values.size() != (size_t)session.numParameters()) {
        error = what + " holds " + std::to_string(values.size()) + " values; the plug-in has " +
                std::to_string(session.numParameters()) + " parameters";
        return false;
    }
    for (int i = 0; i < session.numParameters(); ++i) plugin.setParameter(i, values[(size_t)i]);
    return true;
}
